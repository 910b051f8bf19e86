// string_to_integer against std::from_chars on the digit runs of the CSV columns.
#include "Util/string_to_integer.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

namespace {

// The first text is 10^(digits-1) and the rest follow in steps of 7919: with digits 7 they run
// from 1000000 to 9101137, so all keep seven digits.
std::vector<std::string> numbers(int digits) {
    std::vector<std::string> texts;
    unsigned long long value = 1;
    for (int i = 1; i < digits; ++i) {
        value *= 10;
    }
    for (int i = 0; i < 1024; ++i) {
        texts.push_back(std::to_string(value + static_cast<unsigned long long>(i) * 7919));
    }
    return texts;
}

template <class T>
void StringToInteger(benchmark::State& state) {
    const auto texts = numbers(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i];
        benchmark::DoNotOptimize(string_to_integer<char, T>(text.data(), text.size()));
        // There are 1024 texts, so the mask wraps index 1023 back to 0 without a division or a
        // branch in the timed loop.
        i = (i + 1) & 1023;
    }
}

template <class T>
void FromChars(benchmark::State& state) {
    const auto texts = numbers(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i];
        // std::from_chars leaves its output untouched when it fails, so the value needs a start of
        // its own.
        T value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
        i = (i + 1) & 1023;
    }
}

BENCHMARK(StringToInteger<int>)->Arg(2)->Arg(7);
BENCHMARK(FromChars<int>)->Arg(2)->Arg(7);
// Nineteen digits start at 10^18, beyond a 32-bit int but within unsigned long long, so the long
// runs are measured on the wider type.
BENCHMARK(StringToInteger<unsigned long long>)->Arg(7)->Arg(19);
BENCHMARK(FromChars<unsigned long long>)->Arg(7)->Arg(19);

}  // namespace
