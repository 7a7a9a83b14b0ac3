#!/usr/bin/env python3
"""Writes X.gz (gzip -9) and, where Debian's python3-brotli is installed, X.br (brotli at its
best) beside each file of a built web site that shrinks, so a server sends them to browsers that
accept those encodings (scripts/web/serve.py does; README.md says how on a static host). A
variant that would not be smaller than its file is not written, and one left by an earlier build
is removed. Prints one line per file: raw, gzip and brotli bytes.

  precompress.py SITE_FOLDER"""
import gzip
import pathlib
import sys

try:
    import brotli
except ImportError:  # the page still works: the server sends gzip or the raw file
    brotli = None

# Pictures are compressed already; the rest shrinks by a third to three quarters.
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".css", ".svg"}


def gzipped(raw):
    return gzip.compress(raw, compresslevel=9, mtime=0)


def brotlied(raw):
    return brotli.compress(raw, quality=11) if brotli else None


def precompress(site):
    rows = []
    for path in sorted(site.iterdir()):
        if not path.is_file() or path.suffix not in COMPRESSED:
            continue
        raw = path.read_bytes()
        sizes = [len(raw)]
        for suffix, encode in ((".gz", gzipped), (".br", brotlied)):
            variant = path.with_name(path.name + suffix)
            packed = encode(raw)
            if packed is not None and len(packed) < len(raw):
                variant.write_bytes(packed)
                sizes.append(len(packed))
            else:
                variant.unlink(missing_ok=True)
                sizes.append(None)
        rows.append((path.name, *sizes))
    return rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rows = precompress(pathlib.Path(sys.argv[1]))
    total = [0, 0, 0]
    for name, *sizes in rows:
        cells = []
        for i, size in enumerate(sizes):
            total[i] += size if size is not None else sizes[0]
            cells.append(f"{size:>10,}" if size is not None else f"{'-':>10}")
        print(f"precompress: {name:<22}{''.join(cells)}")
    cells = "".join(f"{t:>10,}" if brotli or i < 2 else f"{'-':>10}" for i, t in enumerate(total))
    print(f"precompress: {'all of them':<22}{cells}  (raw, gzip, brotli bytes; a file that does not shrink counts raw)")


if __name__ == "__main__":
    main()
