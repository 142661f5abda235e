// The XML form of an RSA public key: a root <RSAKeyValue> whose child
// elements hold Base64 values; <Modulus> and <Exponent> are required.
#include <map>

#include "platform/crypto/Rsa.h"

namespace engine {
namespace {

class XmlReader {
public:
    explicit XmlReader(std::string_view text) : text_(text) {}

    bool Fail(std::string message) {
        if (error_.empty()) error_ = message + " (at byte " + std::to_string(at_) + ")";
        return false;
    }
    const std::string& error() const { return error_; }

    // Blanks, comments and an XML declaration.
    bool SkipMisc() {
        for (;;) {
            while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
            if (Starts("<?")) {
                const std::size_t end = text_.find("?>", at_);
                if (end == std::string_view::npos) return Fail("unterminated declaration");
                at_ = end + 2;
            } else if (Starts("<!--")) {
                const std::size_t end = text_.find("-->", at_);
                if (end == std::string_view::npos) return Fail("unterminated comment");
                at_ = end + 3;
            } else {
                return true;
            }
        }
    }

    // "<Name attrs>" (attributes are skipped); false when not at a start tag.
    bool StartTag(std::string& name, bool& empty) {
        if (!Starts("<") || Starts("</")) return Fail("expected an element");
        ++at_;
        name = ReadName();
        if (name.empty()) return Fail("element has no name");
        const std::size_t close = text_.find('>', at_);
        if (close == std::string_view::npos) return Fail("unterminated tag <" + name + ">");
        empty = close > at_ && text_[close - 1] == '/';
        at_ = close + 1;
        return true;
    }

    bool EndTag(std::string_view name) {
        const std::string expected = "</" + std::string(name);
        if (!Starts(expected)) return Fail("expected </" + std::string(name) + ">");
        at_ += expected.size();
        while (at_ < text_.size() && IsBlank(text_[at_])) ++at_;
        if (!Starts(">")) return Fail("expected > after </" + std::string(name));
        ++at_;
        return true;
    }

    bool ReadText(std::string& out) {
        const std::size_t end = text_.find('<', at_);
        if (end == std::string_view::npos) return Fail("unterminated element");
        out = std::string(text_.substr(at_, end - at_));
        at_ = end;
        return true;
    }

    bool Starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
    bool AtEnd() const { return at_ >= text_.size(); }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    std::string ReadName() {
        const std::size_t start = at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (IsBlank(c) || c == '>' || c == '/' || c == '<') break;
            ++at_;
        }
        return std::string(text_.substr(start, at_ - start));
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

RsaKeyResult XmlFailure(const XmlReader& reader) {
    RsaKeyResult result;
    result.error = reader.error();
    return result;
}

}  // namespace

RsaKeyResult RsaPublicKey::FromXml(std::string_view xml) {
    XmlReader reader(xml);
    std::string root;
    bool empty = false;
    if (!reader.SkipMisc() || !reader.StartTag(root, empty)) return XmlFailure(reader);
    if (root != "RSAKeyValue") {
        reader.Fail("root element is <" + root + ">, not <RSAKeyValue>");
        return XmlFailure(reader);
    }
    std::map<std::string, std::string> values;
    if (!empty) {
        for (;;) {
            if (!reader.SkipMisc()) return XmlFailure(reader);
            if (reader.Starts("</")) {
                if (!reader.EndTag(root)) return XmlFailure(reader);
                break;
            }
            std::string name;
            bool childEmpty = false;
            if (!reader.StartTag(name, childEmpty)) return XmlFailure(reader);
            std::string text;
            if (!childEmpty && (!reader.ReadText(text) || !reader.EndTag(name))) return XmlFailure(reader);
            values[name] = text;
        }
    }
    if (!reader.SkipMisc()) return XmlFailure(reader);
    if (!reader.AtEnd()) {
        reader.Fail("text after the root element");
        return XmlFailure(reader);
    }
    const auto modulus = values.find("Modulus");
    const auto exponent = values.find("Exponent");
    if (modulus == values.end() || exponent == values.end()) {
        RsaKeyResult result;
        result.error = "<RSAKeyValue> needs <Modulus> and <Exponent>";
        return result;
    }
    return FromBase64ModulusExponent(modulus->second, exponent->second);
}

}  // namespace engine
