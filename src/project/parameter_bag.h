// The name/value text pairs that describe one effect; new names go to the head of the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sondel {

class ParameterBag {
public:
    struct Entry {
        std::string name;
        std::string value;
        bool operator==(const Entry&) const = default;
    };

    // Replaces the value of an existing name, else inserts the pair at the head.
    void set(const std::string& name, const std::string& value);
    void setText(const std::string& name, const std::string& text) { set(name, text); }
    void setInt(const std::string& name, int value);
    // The value of name, or "" when it is missing.
    std::string get(const std::string& name) const;
    std::string getText(const std::string& name) const { return get(name); }
    // The decimal value of name; the fallback when it is missing or empty.
    int getInt(const std::string& name, int fallback) const;
    bool has(const std::string& name) const;

    // Entries head first.
    const std::vector<Entry>& entries() const { return entries_; }
    bool operator==(const ParameterBag&) const = default;

private:
    const Entry* find(const std::string& name) const;

    std::vector<Entry> entries_;
};

// The one-line text form: name=value pairs head first, joined by "&", with every byte of 32 or below,
// of 128 or above and each of "#%+&=;@:,$" written as "%" and two upper-case hexadecimal digits.
std::string encodeBag(const ParameterBag& bag);
// Reads the text form: pairs split at "&" and at their first "=", "+" read as a space, "%" and two
// characters read as the byte they denote (a character that is no hexadecimal digit counts as 0).
// Pairs with an empty name are skipped; a pair without "=" sets its name to an empty value; a decoded
// zero byte ends its text, so every text stays a valid C string.
ParameterBag decodeBag(std::string_view text);

}  // namespace sondel
