// The web build's standard-library stand-ins (engine/platform/web) against what the desktop's
// library gives for the same calls: built with emscripten and run under node by
// scripts/web.sh. Prints one line per fault and "N passed, N failed".
#include <bit>
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Changed only by expect; main prints both and turns failed into the exit code.
int passed = 0, failed = 0;

void expect(bool ok, const std::string& what) {
    ok ? ++passed : ++failed;
    if (!ok) std::printf("FAILED: %s\n", what.c_str());
}

// The format pack goes on to to_chars unchanged: with none, the shortest text that reads back as
// the same value; with a chars_format and a precision, that many digits.
template <class T, class... Format>
std::string text(T value, Format... format) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    // to_chars writes no closing zero, so the string is cut at result.ptr.
    return result.ec == std::errc{} ? std::string(buffer, result.ptr) : "(error)";
}

struct Case {
    std::string got;
    const char* want;
};

// Has no destructor that frees the coroutine, so whoever holds a Routine must call
// handle.destroy() once.
struct Routine {
    struct promise_type {
        Routine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Holds the body back at the call, so n stays 0 until the first resume.
        std::suspend_always initial_suspend() { return {}; }
        // Keeps the frame alive after the body ends; without this stop, done() and destroy() would
        // touch a freed frame.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The frame keeps only a reference to n, so n must outlive the last resume.
Routine countTwice(int& n) {
    ++n;
    co_await std::suspend_always{};
    ++n;
}

}  // namespace

int main() {
    // The expected texts are what libstdc++ prints for the same calls.
    const Case cases[] = {
        {text(10.0), "10"},
        {text(2.5), "2.5"},
        {text(100.0), "100"},
        {text(0.1), "0.1"},
        {text(1e20), "1e+20"},
        {text(0.001), "0.001"},
        {text(123456789.0), "123456789"},
        {text(0.1f), "0.1"},
        {text(-23255.0f), "-23255"},
        {text(1.0f / 3.0f, std::chars_format::general, 7), "0.3333333"},
        {text(12.5f, std::chars_format::general, 7), "12.5"},
        {text(1234567.0f, std::chars_format::scientific, 6), "1.234567e+06"},
        {text(3.14159f, std::chars_format::fixed, 2), "3.14"},
        {text(1e-7f, std::chars_format::general, 7), "1e-07"},
    };
    for (const Case& c : cases) expect(c.got == c.want, "to_chars gave \"" + c.got + "\", not \"" + c.want + "\"");
    // 123.25 needs six characters and the buffer has two.
    char tiny[2];
    expect(std::to_chars(tiny, tiny + sizeof tiny, 123.25).ec == std::errc::value_too_large,
           "a buffer too small is refused");

    expect(std::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u, "bit_cast of 1.0f");

    int n = 0;
    Routine r = countTwice(n);
    r.handle.resume();
    expect(n == 1, "a routine runs to its first wait");
    // Goes on from the co_await, raises n from 1 to 2 and halts at the final suspend.
    r.handle.resume();
    expect(n == 2 && r.handle.done(), "and on to its end");
    r.handle.destroy();

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
