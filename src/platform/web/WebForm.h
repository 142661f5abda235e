#pragma once

#include <string>
#include <vector>

namespace engine {

struct WebFormField {
    std::string name;
    std::string value;       // text, or the bytes of an attached file
    bool isFile = false;
    std::string fileName;
    std::string mimeType;
};

// Fields of a form post, in the order they were added; a name may repeat.
// A form with an attached file travels as multipart/form-data, otherwise
// as application/x-www-form-urlencoded.
class WebForm {
public:
    WebForm& AddField(std::string name, std::string value);
    WebForm& AddField(std::string name, int value);
    WebForm& AddBinaryData(std::string name, std::string bytes, std::string fileName = "file.dat",
                           std::string mimeType = "application/octet-stream");
    // Reads the file now; false (and nothing added) when it cannot be read.
    bool AddFile(std::string name, const std::string& path, std::string mimeType = "application/octet-stream");

    bool IsMultipart() const;
    bool empty() const { return fields_.empty(); }
    const std::vector<WebFormField>& fields() const { return fields_; }
    // First value of a text field, or nullptr.
    const std::string* Find(const std::string& name) const;

    // "a=1&b=x+y" over the text fields (UTF-8, form encoded).
    std::string UrlEncoded() const;

private:
    std::vector<WebFormField> fields_;
};

}  // namespace engine
