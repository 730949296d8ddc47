#include "project/parameter_bag.h"

#include <cstring>

#include "shell/settings_store.h"

namespace sondel {

void ParameterBag::set(const std::string& name, const std::string& value) {
    for (Entry& e : entries_)
        if (e.name == name) {
            e.value = value;
            return;
        }
    entries_.insert(entries_.begin(), Entry{name, value});
}

void ParameterBag::setInt(const std::string& name, int value) { set(name, std::to_string(value)); }

const ParameterBag::Entry* ParameterBag::find(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

std::string ParameterBag::get(const std::string& name) const {
    const Entry* e = find(name);
    return e ? e->value : std::string();
}

int ParameterBag::getInt(const std::string& name, int fallback) const {
    const std::string value = get(name);
    return value.empty() ? fallback : SettingsStore::parseDecimal(value);
}

bool ParameterBag::has(const std::string& name) const { return find(name) != nullptr; }

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool needsEscape(unsigned char byte) { return byte <= 32 || byte >= 128 || std::strchr("#%+&=;@:,$", byte); }

void appendEscaped(std::string& out, const std::string& text) {
    for (unsigned char byte : text) {
        if (needsEscape(byte)) {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            c = ' ';
        } else if (c == '%' && i + 2 < text.size()) {
            c = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        }
        if (c == '\0') break;
        out += c;
    }
    return out;
}

}  // namespace

std::string encodeBag(const ParameterBag& bag) {
    std::string out;
    for (const ParameterBag::Entry& e : bag.entries()) {
        if (&e != &bag.entries().front()) out += '&';
        appendEscaped(out, e.name);
        out += '=';
        appendEscaped(out, e.value);
    }
    return out;
}

ParameterBag decodeBag(std::string_view text) {
    ParameterBag bag;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        const size_t equals = pair.find('=');
        const std::string name = unescape(pair.substr(0, equals));
        if (!name.empty())
            bag.set(name, equals == std::string_view::npos ? std::string() : unescape(pair.substr(equals + 1)));
        start = end + 1;
    }
    return bag;
}

}  // namespace sondel
