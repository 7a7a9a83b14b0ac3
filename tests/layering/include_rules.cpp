/*
 * Checks the quoted includes of the source tree against the layer order, the "May include:" lists
 * and "Folder order:" lines of the READMEs, and looks for folders that include each other. A first
 * pass over the folders reads every rule, and a second pass over the sources tests each include
 * and records which folder uses which. The order and cycle checks at the end work on what those
 * passes collected, so the sequence in run() matters. Problems are gathered as faults with a place
 * and a text, and the check goes on after each one.
 */
#include "layering/include_rules.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>

namespace fs = std::filesystem;

namespace layering {
namespace {

// Lowest first: a file may include its own layer and those before it.
constexpr std::array<std::string_view, 4> kLayers = {"engine", "framework", "game", "app"};
// The top layer's own files are not checked, but it stays in kLayers so that an include of it from
// below is recognised as going upwards.
constexpr std::array<std::string_view, 3> kCheckedLayers = {"engine", "framework", "game"};

// Gives the layer's index, where a higher number means a higher layer: "game/level/x.h" gives 2. A
// path without a slash is taken whole, so "sqlite3.h" matches no layer and gives nullopt.
std::optional<int> layerOf(std::string_view path) {
    const std::string_view top = path.substr(0, path.find('/'));
    for (int i = 0; i < static_cast<int>(kLayers.size()); ++i) {
        if (kLayers[i] == top) return i;
    }
    return std::nullopt;
}

// The result has no trailing slash: "game/level/x.h" gives "game/level", and a bare file name
// gives an empty string.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A listed folder covers what lies below it; a listed file covers itself.
bool covers(const std::string& listed, const std::string& path) {
    if (path == listed) return true;
    // The slash test keeps names with a shared beginning apart: "game/ui" covers "game/ui/x.h" but
    // not "game/uikit/x.h".
    return path.size() > listed.size() && path.compare(0, listed.size(), listed) == 0 && path[listed.size()] == '/';
}

bool isSource(const fs::path& file) {
    const auto ext = file.extension();
    return ext == ".h" || ext == ".cpp";
}

// The read flag tells a folder whose line lists nothing, and which may therefore use no other
// folder, from one that has no line at all.
struct FolderRules {
    std::vector<std::string> mayInclude;
    bool read = false;
};

// A folder whose README has a "Folder order:" line ranks its subfolders, lowest first.
struct FolderOrder {
    std::string readme;
    std::map<std::string, int> rank;  ///< subfolder path -> its step in the order
};

// One include between two folders, kept at its first place in the tree.
struct FolderEdge {
    std::string where;
    std::string target;
};

class Checker {
  public:
    explicit Checker(fs::path root) : root_(std::move(root)) {}

    // Meant for one call per Checker, because the fault list is moved out at the end and the other
    // collections keep their contents.
    std::vector<IncludeFault> run() {
        for (const std::string_view layer : kCheckedLayers) {
            if (!fs::is_directory(root_ / layer)) continue;
            // The layer's own folder is not among the entries of the recursive walk below, so its
            // order is read here.
            readOrder(std::string(layer));
            for (const auto& entry : fs::recursive_directory_iterator(root_ / layer)) {
                if (!entry.is_directory()) continue;
                readReadme(relative(entry.path()));
                readOrder(relative(entry.path()));
            }
        }
        // Starts only after all READMEs are read, since an include is judged by the orders of both
        // its ends, which may lie in different folders.
        for (const std::string_view layer : kCheckedLayers) {
            if (!fs::is_directory(root_ / layer)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(root_ / layer)) {
                if (entry.is_regular_file() && isSource(entry.path())) checkFile(relative(entry.path()));
            }
        }
        checkOrderCoversSubfolders();
        checkCycles();
        std::sort(faults_.begin(), faults_.end(),
                  [](const IncludeFault& a, const IncludeFault& b) { return a.where < b.where; });
        return std::move(faults_);
    }

  private:
    fs::path root_;
    std::map<std::string, FolderRules> rules_;
    std::vector<IncludeFault> faults_;
    // Folder pairs already reported: one unlisted folder is one fault, however many includes.
    std::set<std::pair<std::string, std::string>> unlisted_;
    std::map<std::string, FolderOrder> orders_;
    std::map<std::string, std::map<std::string, FolderEdge>> edges_;  ///< folder -> folder it includes
    std::set<std::pair<std::string, std::string>> againstOrder_;

    // Works on the text of the path alone and always yields forward slashes, which layerOf,
    // folderOf and covers rely on.
    std::string relative(const fs::path& path) const { return path.lexically_relative(root_).generic_string(); }

    void fault(std::string where, std::string what) { faults_.push_back({std::move(where), std::move(what)}); }

    void readReadme(const std::string& folder) {
        // The entry is created even when the README is missing; its read flag then stays false and
        // checkInclude skips the list check for this folder.
        FolderRules& rules = rules_[folder];
        const std::string readme = folder + "/README.md";
        std::ifstream in(root_ / readme);
        if (!in) {
            fault(folder, "has no README.md (what lives here, a \"May include:\" line, what is not here)");
            return;
        }
        // Accepts the line with or without a list bullet. Only names between backticks count, so
        // other words on the line are free text.
        static const std::regex mayLine(R"(^\s*(?:[-*]\s*)?May include:(.*)$)");
        static const std::regex listed("`([^`]+)`");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_match(line, m, mayLine)) continue;
            // Set before the names are looked at, so a line without any name still counts as read.
            // Several such lines in one README add up.
            rules.read = true;
            const std::string list = m[1];
            for (std::sregex_iterator it(list.begin(), list.end(), listed), end; it != end; ++it) {
                addAllowed(folder, readme + ":" + std::to_string(number), (*it)[1], rules);
            }
        }
        if (!rules.read) fault(readme, "has no \"May include:\" line");
    }

    void readOrder(const std::string& folder) {
        const std::string readme = folder + "/README.md";
        // A README that cannot be opened makes the loop below end at once, leaving the folder
        // without an order.
        std::ifstream in(root_ / readme);
        static const std::regex orderLine(R"(^\s*(?:[-*]\s*)?Folder order[^:]*:(.*)$)");
        static const std::regex step("(?:→|->)");
        static const std::regex listed("`([^`]+)`");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_match(line, m, orderLine)) continue;
            FolderOrder& order = orders_[folder];
            order.readme = readme;
            const std::string list = m[1];
            int rank = 0;
            // The -1 asks for the pieces between the arrows, and each piece is one step.
            // "`game/a`, `game/b` -> `game/c`" ranks a and b 0 and c 1.
            for (std::sregex_token_iterator it(list.begin(), list.end(), step, -1), end; it != end; ++it, ++rank) {
                const std::string group = *it;
                for (std::sregex_iterator f(group.begin(), group.end(), listed), fend; f != fend; ++f) {
                    const std::string sub = (*f)[1];
                    // Names must be full paths from the root and lie directly in this folder. A
                    // wrong one is reported and the rest of the line is still read.
                    if (folderOf(sub) != folder || !fs::is_directory(root_ / sub)) {
                        fault(readme + ":" + std::to_string(number),
                              "orders `" + sub + "`, which is no subfolder of " + folder);
                        continue;
                    }
                    order.rank[sub] = rank;
                }
            }
        }
    }

    // Every subfolder of an ordered folder has its place, so a new folder cannot slip past.
    void checkOrderCoversSubfolders() {
        for (const auto& [folder, order] : orders_) {
            for (const auto& entry : fs::directory_iterator(root_ / folder)) {
                const std::string sub = relative(entry.path());
                if (entry.is_directory() && !order.rank.contains(sub))
                    fault(order.readme, "has no place for " + sub + " in its \"Folder order:\" line");
            }
        }
    }

    // The subfolder of an ordered folder that holds path, as (order, subfolder), if any.
    std::optional<std::pair<const FolderOrder*, std::string>> orderedPlace(const std::string& path) const {
        for (const auto& [folder, order] : orders_) {
            if (!covers(folder, path) || path == folder) continue;
            // Cuts the path after the first folder below the ordered one: with "game" ordered,
            // "game/ui/menu" gives "game/ui". If no slash follows, find gives npos and the whole
            // path is kept.
            const auto next = path.find('/', folder.size() + 1);
            const std::string sub = path.substr(0, next);
            if (order.rank.contains(sub)) return std::make_pair(&order, sub);
        }
        return std::nullopt;
    }

    void checkOrder(const std::string& where, const std::string& folder, const std::string& target) {
        const auto from = orderedPlace(folder);
        const auto to = orderedPlace(folderOf(target));
        // Ranks can be compared only within one order, hence the comparison of the two order
        // pointers. Includes inside a single subfolder are not a matter of order.
        if (!from || !to || from->first != to->first || from->second == to->second) return;
        const FolderOrder& order = *from->first;
        // Subfolders on the same step may include each other; only a target on a higher step goes
        // on to be reported.
        if (order.rank.at(to->second) <= order.rank.at(from->second)) return;
        // The insert fails for a pair of subfolders already reported, so each pair gives one
        // fault.
        if (!againstOrder_.insert({from->second, to->second}).second) return;
        fault(where, "includes " + target + ", but " + to->second + " stands above " + from->second +
                         " in the \"Folder order:\" of " + order.readme +
                         " (move the shared part down, or pass a callback up)");
    }

    void recordEdge(const std::string& where, const std::string& folder, const std::string& target) {
        // The lookup creates a blank edge for a new pair of folders, and the empty place marks it
        // as not yet filled.
        auto& edge = edges_[folder][folderOf(target)];
        if (edge.where.empty()) edge = {where, target};
    }

    // Folders that include each other, in any layer: each circle is one fault, named by its members.
    void checkCycles() {
        std::map<std::string, int> index;
        std::map<std::string, int> low;
        std::vector<std::string> stack;
        std::set<std::string> onStack;
        int next = 0;
        // Tarjan's algorithm: index numbers folders as they are reached, and low is the smallest
        // index known to be reachable among those on the stack. For a -> b -> a, b gets index 1
        // but low 0, so it waits on the stack until a, where both are 0, takes the two off as one
        // circle.
        std::function<void(const std::string&)> visit = [&](const std::string& v) {
            index[v] = low[v] = next++;
            stack.push_back(v);
            onStack.insert(v);
            // The lookup adds an empty entry for a folder that includes nothing. Map insertion
            // leaves the iterators of the outer calls valid.
            for (const auto& [w, edge] : edges_[v]) {
                if (!index.contains(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.contains(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
            if (low[v] != index[v]) return;
            std::vector<std::string> circle;
            std::string w;
            do {
                w = stack.back();
                stack.pop_back();
                onStack.erase(w);
                circle.push_back(w);
            } while (w != v);
            // A group of one is no cycle, since includes within a folder are not recorded as
            // edges.
            if (circle.size() > 1) reportCycle(circle);
        };
        std::vector<std::string> folders;
        // The names are copied first because visit can add entries to edges_.
        for (const auto& [folder, targets] : edges_) folders.push_back(folder);
        for (const std::string& folder : folders) {
            if (!index.contains(folder)) visit(folder);
        }
    }

    void reportCycle(std::vector<std::string> circle) {
        // Sorting makes the order of members in the message independent of where the search began.
        std::sort(circle.begin(), circle.end());
        const std::set<std::string> members(circle.begin(), circle.end());
        std::string where;
        std::string what = "is part of a folder cycle (" + std::to_string(circle.size()) + " folders):";
        for (const std::string& folder : circle) {
            for (const auto& [target, edge] : edges_[folder]) {
                // Includes leading out of the circle are left out; those between members are all
                // named, as any of them may be the one to remove.
                if (!members.contains(target)) continue;
                if (where.empty()) where = edge.where;
                what += " " + edge.where + " includes " + edge.target + ";";
            }
        }
        fault(where, what + " put the shared part below both, or pass a callback up");
    }

    void addAllowed(const std::string& folder, const std::string& where, const std::string& allowed,
                    FolderRules& rules) {
        const auto other = layerOf(allowed);
        if (!other) return;  // a library's header (`sqlite3.h`): not ours to check
        if (!fs::exists(root_ / allowed)) {
            fault(where, "May include `" + allowed + "`, which is no folder or file of the tree");
            return;
        }
        // An upward entry is refused here, so a README cannot permit what the layer order forbids.
        // The refused name is not added to the list either.
        if (*other > *layerOf(folder)) {
            fault(where, "May include `" + allowed + "`, a layer above " + folder);
            return;
        }
        rules.mayInclude.push_back(allowed);
    }

    void checkFile(const std::string& file) {
        std::ifstream in(root_ / file);
        // Matches only the quoted form at the start of a line, so angle-bracket includes and lines
        // commented out with // are passed over. The raw string needs its own delimiter because
        // the pattern contains a bracket followed by a quote.
        static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, include)) checkInclude(file, number, m[1]);
        }
    }

    void checkInclude(const std::string& file, int number, const std::string& target) {
        const auto targetLayer = layerOf(target);
        // A target that does not begin with a layer name, such as a library header or a bare file
        // name, is not judged.
        if (!targetLayer) return;
        const std::string where = file + ":" + std::to_string(number);
        const std::string folder = folderOf(file);
        const std::string targetFolder = folderOf(target);
        if (*targetLayer > *layerOf(file)) {
            fault(where, "includes " + target + ", a layer above " + std::string(kLayers[*layerOf(file)]));
            // Returning before recordEdge keeps upward includes out of the cycle search, so a
            // reported circle lies within one layer.
            return;
        }
        if (targetFolder == folder) return;
        // Recorded before the remaining checks, so an include the README allows can still be part
        // of a cycle.
        recordEdge(where, folder, target);
        checkOrder(where, folder, target);
        if (target.ends_with("_internal.h")) {
            fault(where, "includes " + target + ", an internal header of " + targetFolder);
            // The list is not consulted for another folder's internal header: listing the folder
            // does not open it.
            return;
        }
        const FolderRules& rules = rules_[folder];
        if (!rules.read) return;  // the missing README or line is reported once, by itself
        const bool allowed = std::any_of(rules.mayInclude.begin(), rules.mayInclude.end(),
                                         [&](const std::string& f) { return covers(f, target); });
        // The insert runs only for a target that is not covered, so allowed includes do not use up
        // a pair's single report.
        if (!allowed && unlisted_.insert({folder, targetFolder}).second) {
            fault(where, "includes " + target + ", but the \"May include:\" line of " + folder +
                             "/README.md does not list " + targetFolder +
                             " (list it there if the folder is meant to use it)");
        }
    }
};

}  // namespace

// Each call builds its own Checker, so nothing carries over between roots. Layer folders that do
// not exist under root are skipped, and a root without any gives an empty result.
std::vector<IncludeFault> checkIncludeRules(const fs::path& root) {
    return Checker(root).run();
}

}  // namespace layering
