/*
 * Checks a text in two passes and gives back the first fault found, or an empty string. Run first
 * decodes the whole text and tests its characters, then walks it again byte by byte, leaving tags
 * to Markup and entities to Entity, which Markup also calls inside attribute values. These helpers
 * share the position p_: on success they leave it just after what they read, and a fault ends the
 * check. The names of open elements lie on a stack that closing tags must empty in reverse order.
 */
#include "export/xml_check.h"

#include <vector>

#include "document/utf8.h"

namespace zarn::test {

namespace {

bool AllowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Works on single bytes. Each byte of a multi-byte UTF-8 character is 0x80 or more, so a name with
// accents passes without being decoded again.
bool NameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}

bool NameChar(char c) {
    return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class Checker {
  public:
    explicit Checker(std::string_view xml) : x_(xml) {}

    std::string Run() {
        // A document in ISO-8859-1, as its declaration says, holds one character a byte.
        const std::size_t declared = x_.starts_with("<?xml") ? x_.find("?>") : 0;
        // Empty when the text does not start with a declaration, and the text is then read as
        // UTF-8.
        const std::string_view declaration = x_.substr(0, declared);
        const bool latin1 = declaration.find("ISO-8859-1") != std::string_view::npos;
        for (std::size_t i = 0; i < x_.size();) {
            // Decoding moves i on, but the fault has to name the byte where the character starts.
            const std::size_t at = i;
            char32_t c;
            if (latin1)
                c = static_cast<unsigned char>(x_[i++]);
            else if (!DecodeUtf8(x_, i, c))
                return At(at, "bytes that are not UTF-8");
            if (!AllowedInXml(c)) return At(at, "a character XML does not allow");
        }
        // Each turn returns a fault or moves p_ forward, so the loop ends.
        while (p_ < x_.size()) {
            const char c = x_[p_];
            if (c == '<') {
                if (std::string fault = Markup(); !fault.empty()) return fault;
            } else if (c == '&') {
                if (std::string fault = Entity(); !fault.empty()) return fault;
            } else {
                if (open_.empty() && !Blank(c)) return At(p_, "text outside the root element");
                // Looks back from the ">": in "a]]>" it stands at 3 and the three bytes from 1
                // match. Without p_ >= 2 the unsigned subtraction would wrap round.
                if (c == '>' && p_ >= 2 && x_.substr(p_ - 2, 3) == "]]>")
                    return At(p_, "\"]]>\" in text");
                ++p_;
            }
        }
        if (!open_.empty()) return "element <" + open_.back() + "> never closed";
        // A second root has already been refused in Markup, so this catches a count of zero: an
        // empty text, or one with only blanks, comments and the like.
        if (roots_ != 1) return "not exactly one root element";
        return {};
    }

  private:
    std::string At(std::size_t at, const std::string& what) const {
        return what + " at byte " + std::to_string(at);
    }

    std::string Entity() {
        const std::size_t end = x_.find(';', p_);
        // The limit keeps a stray "&" from pairing with a semicolon far away. It also leaves at
        // most nine characters for the name, so a number has at most eight decimal or seven hex
        // digits and cannot overflow value.
        if (end == std::string_view::npos || end - p_ > 10) return At(p_, "a bare \"&\"");
        const std::string_view name = x_.substr(p_ + 1, end - p_ - 1);
        bool known =
            name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        if (!known && name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            // Drops "#x" or "#". For "&#x41;" the digits are "41", giving 4 * 16 + 1 = 65; "&#x;"
            // leaves none and is refused.
            const std::string_view digits = name.substr(hex ? 2 : 1);
            char32_t value = 0;
            known = !digits.empty();
            for (char d : digits) {
                const bool dec = d >= '0' && d <= '9';
                const bool hx = hex && ((d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F'));
                if (!dec && !hx) known = false;
                // Setting bit 0x20 turns "A" to "F" into small letters, so one subtraction serves
                // both cases. A wrong digit adds a meaningless number here, but known is already
                // false by then.
                value = value * (hex ? 16 : 10) +
                        static_cast<char32_t>(dec ? d - '0' : (d | 0x20) - 'a' + 10);
            }
            known = known && AllowedInXml(value);
        }
        if (!known) return At(p_, "an unknown entity");
        p_ = end + 1;
        return {};
    }

    std::string Name(std::string& name) {
        if (p_ >= x_.size() || !NameStart(x_[p_])) return At(p_, "no name");
        const std::size_t start = p_;
        while (p_ < x_.size() && NameChar(x_[p_]))
            ++p_;
        name = std::string(x_.substr(start, p_ - start));
        return {};
    }

    void SkipBlanks() {
        while (p_ < x_.size() && Blank(x_[p_]))
            ++p_;
    }

    // Reads one piece of markup from the "<" at p_. The special openings are tried first; what is
    // left must be a start tag, so "<![CDATA[" ends as "no name" at its "!".
    std::string Markup() {
        const std::string_view rest = x_.substr(p_);
        if (rest.starts_with("<?")) {
            const std::size_t end = x_.find("?>", p_);
            if (end == std::string_view::npos) return At(p_, "a processing instruction not closed");
            p_ = end + 2;
            return {};
        }
        if (rest.starts_with("<!--")) {
            // The search starts after the four opening characters, so that the dashes of "<!--"
            // cannot serve as the end as well: "<!-->" is not closed.
            const std::size_t end = x_.find("-->", p_ + 4);
            if (end == std::string_view::npos) return At(p_, "a comment not closed");
            if (x_.substr(p_ + 4, end - p_ - 4).find("--") != std::string_view::npos)
                return At(p_, "\"--\" inside a comment");
            p_ = end + 3;
            return {};
        }
        if (rest.starts_with("<!DOCTYPE")) {
            if (roots_ != 0 || !open_.empty()) return At(p_, "a DOCTYPE after the root");
            // Stops at the first ">", so declarations in an internal subset are not understood:
            // their remains are then reported as text outside the root.
            const std::size_t end = x_.find('>', p_);
            if (end == std::string_view::npos) return At(p_, "a DOCTYPE not closed");
            p_ = end + 1;
            return {};
        }
        if (rest.starts_with("</")) {
            p_ += 2;
            std::string name;
            if (std::string fault = Name(name); !fault.empty()) return fault;
            SkipBlanks();
            if (p_ >= x_.size() || x_[p_] != '>') return At(p_, "a closing tag not ended");
            // Only the innermost open element may be closed, so "<a><b></a>" fails at "</a>".
            if (open_.empty() || open_.back() != name)
                return At(p_, "</" + name + "> closes nothing open");
            open_.pop_back();
            ++p_;
            return {};
        }
        ++p_;
        std::string name;
        if (std::string fault = Name(name); !fault.empty()) return fault;
        // The count goes up only when no element is open, so nested elements leave it alone.
        if (open_.empty() && ++roots_ > 1) return At(p_, "a second root element");
        std::vector<std::string> attributes;
        for (;;) {
            // Shows whether any blank was skipped. In <a b="1"c="2"> none stands before c, and the
            // tag is refused.
            const std::size_t before = p_;
            SkipBlanks();
            if (p_ >= x_.size()) return At(p_, "a tag not ended");
            if (x_[p_] == '>') {
                open_.push_back(name);
                ++p_;
                return {};
            }
            if (x_.substr(p_).starts_with("/>")) {
                // The element is complete, so it never goes on the stack. It has been counted as a
                // root if it is one, which makes "<a/>" a whole document.
                p_ += 2;
                return {};
            }
            if (p_ == before) return At(p_, "attributes not apart");
            std::string attribute;
            if (std::string fault = Name(attribute); !fault.empty()) return fault;
            for (const std::string& a : attributes)
                if (a == attribute) return At(p_, "attribute " + attribute + " given twice");
            attributes.push_back(attribute);
            SkipBlanks();
            if (p_ >= x_.size() || x_[p_] != '=') return At(p_, "an attribute without value");
            ++p_;
            SkipBlanks();
            if (p_ >= x_.size() || (x_[p_] != '"' && x_[p_] != '\''))
                return At(p_, "a value not quoted");
            const char quote = x_[p_++];
            // Only the quote that opened the value ends it, so the other kind may stand inside.
            // Entity moves p_ past the semicolon itself.
            while (p_ < x_.size() && x_[p_] != quote) {
                if (x_[p_] == '<') return At(p_, "\"<\" in an attribute value");
                if (x_[p_] == '&') {
                    if (std::string fault = Entity(); !fault.empty()) return fault;
                } else {
                    ++p_;
                }
            }
            if (p_ >= x_.size()) return At(p_, "a value not closed");
            ++p_;
        }
    }

    // Only a view: the caller's text must outlive the Checker.
    std::string_view x_;
    std::size_t p_ = 0;
    std::vector<std::string> open_;
    int roots_ = 0;
};

}  // namespace

std::string XmlFault(std::string_view xml) {
    return Checker(xml).Run();
}

}  // namespace zarn::test
