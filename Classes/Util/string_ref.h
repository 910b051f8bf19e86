// Non-owning view of characters: the text readers cut keys, fields and values out of their own
// copy of a file without copying. Ordered byte-wise, so sorted maps can be keyed by views.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

// A view is just a pointer and a length, so it is cheap to pass by value, as the methods here do.
// The characters must outlive it and stay where they are: destroying or reallocating the string
// behind a view leaves data() dangling. No terminating zero is promised, so data() has to be used
// together with size().
template <class CharT, class Traits = std::char_traits<CharT>>
class string_ref {
public:
    using size_type = std::size_t;
    // The largest size_type has two uses: find() and find_first_of() return it for "not found",
    // and substr() takes it as "up to the end".
    static constexpr size_type npos = static_cast<size_type>(-1);

    constexpr string_ref() = default;
    constexpr string_ref(const CharT* data, size_type length) : data_(data), length_(length) {}
    // A zero-terminated text, such as the separator sets the readers pass.
    string_ref(const CharT* text) : data_(text), length_(Traits::length(text)) {}
    // Implicit, so a string can be passed wherever a view is expected. A view made from a
    // temporary string dangles once the full expression ends.
    template <class Allocator>
    string_ref(const std::basic_string<CharT, Traits, Allocator>& text)
        : data_(text.data()), length_(text.size()) {}

    constexpr const CharT* data() const { return data_; }
    constexpr size_type size() const { return length_; }
    constexpr size_type length() const { return length_; }
    constexpr bool empty() const { return length_ == 0; }
    constexpr const CharT* begin() const { return data_; }
    constexpr const CharT* end() const { return data_ + length_; }
    // No bounds check: index must be below size().
    constexpr CharT operator[](size_type index) const { return data_[index]; }

    // A pos at or past the end is allowed and gives npos, because the loop does not run.
    size_type find(CharT c, size_type pos = 0) const {
        for (size_type i = pos; i < length_; ++i) {
            if (Traits::eq(data_[i], c)) {
                return i;
            }
        }
        return npos;
    }

    // Looks up the characters from pos on in set one by one, so the cost grows with the product of
    // both lengths. An empty set matches nothing and gives npos.
    size_type find_first_of(string_ref set, size_type pos = 0) const {
        for (size_type i = pos; i < length_; ++i) {
            if (set.find(data_[i]) != npos) {
                return i;
            }
        }
        return npos;
    }

    // A pos equal to the length is valid and gives an empty view; split_string_ref needs that for
    // a trailing separator.
    string_ref substr(size_type pos, size_type n = npos) const {
        if (pos > length_) {
            throw std::out_of_range("string_ref out of range");
        }
        // Cannot wrap below zero, since pos was checked above. For "abc" with pos 1, rest is 2, so
        // npos or any larger n is cut down to "bc".
        const size_type rest = length_ - pos;
        return string_ref(data_ + pos, n < rest ? n : rest);
    }

    string_ref trim() const {
        size_type first = 0;
        size_type last = length_;
        // The test against last also ends the scan on all-blank text: first reaches last, the
        // second loop does not run and the result is empty.
        while (first < last && is_blank_(data_[first])) {
            ++first;
        }
        while (last > first && is_blank_(data_[last - 1])) {
            --last;
        }
        return string_ref(data_ + first, last - first);
    }

    int compare(string_ref other) const {
        const size_type common = length_ < other.length_ ? length_ : other.length_;
        // With nothing in common to compare, Traits::compare is skipped, so the null pointer of a
        // default-constructed view is never handed to it.
        const int result = common == 0 ? 0 : Traits::compare(data_, other.data_, common);
        if (result != 0) {
            return result;
        }
        // When the common part is equal the shorter text sorts first: "ab" comes before "abc".
        return length_ < other.length_ ? -1 : (length_ > other.length_ ? 1 : 0);
    }

    template <class Allocator = std::allocator<CharT>>
    explicit operator std::basic_string<CharT, Traits, Allocator>() const {
        return std::basic_string<CharT, Traits, Allocator>(data_, length_);
    }
    std::basic_string<CharT, Traits> str() const {
        return std::basic_string<CharT, Traits>(data_, length_);
    }

    // Being friends that take views, these operators also accept a string or a literal on one
    // side, converted to a view without copying characters.
    friend bool operator<(string_ref a, string_ref b) { return a.compare(b) < 0; }
    friend bool operator>(string_ref a, string_ref b) { return a.compare(b) > 0; }
    friend bool operator<=(string_ref a, string_ref b) { return a.compare(b) <= 0; }
    friend bool operator>=(string_ref a, string_ref b) { return a.compare(b) >= 0; }
    friend bool operator==(string_ref a, string_ref b) {
        // Views of different length are told apart without reading a character.
        return a.length_ == b.length_ && a.compare(b) == 0;
    }
    friend bool operator!=(string_ref a, string_ref b) { return !(a == b); }

private:
    // The six ASCII white-space bytes; bytes from 0x80 up are never blanks.
    static constexpr bool is_blank_(CharT c) {
        return c == CharT(' ') || c == CharT('\t') || c == CharT('\n') || c == CharT('\v') ||
               c == CharT('\f') || c == CharT('\r');
    }

    const CharT* data_ = nullptr;
    size_type length_ = 0;
};

// Calls piece(view) for every piece of text between separators; a separator is any character of
// separators. Adjacent separators give an empty piece, as does a trailing one.
template <class CharT, class Traits, class Visitor>
void split_string_ref(string_ref<CharT, Traits> text,
                      std::common_type_t<string_ref<CharT, Traits>> separators, Visitor&& piece) {
    using view = string_ref<CharT, Traits>;
    typename view::size_type start = 0;
    for (;;) {
        const auto next = text.find_first_of(separators, start);
        const view current = text.substr(start, next == view::npos ? view::npos : next - start);
        piece(current);
        if (next == view::npos) {
            return;
        }
        // After a final separator start equals the length: for "a," it becomes 2, the next search
        // gives npos and substr(2) yields the last, empty piece. An empty text likewise gives one
        // empty piece.
        start = next + 1;
    }
}
