/*
 * Collects the fields of a form post in one ordered list and answers questions about it by
 * scanning. Text and files share that list, told apart by isFile: one file field makes the form
 * multipart, while Find and UrlEncoded pass over files and see text alone.
 */
#include "platform/web/WebForm.h"

#include "platform/data/UrlEncoding.h"

#include <fstream>
#include <iterator>

namespace engine {

WebForm& WebForm::AddField(std::string name, std::string value) {
    fields_.push_back({std::move(name), std::move(value), false, {}, {}});
    return *this;
}

WebForm& WebForm::AddField(std::string name, int value) {
    return AddField(std::move(name), std::to_string(value));
}

WebForm& WebForm::AddBinaryData(std::string name, std::string bytes, std::string fileName, std::string mimeType) {
    fields_.push_back({std::move(name), std::move(bytes), true, std::move(fileName), std::move(mimeType)});
    return *this;
}

bool WebForm::AddFile(std::string name, const std::string& path, std::string mimeType) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Only the last path segment becomes the file name: "shots/a/pic.png" gives "pic.png", and a
    // path without a slash is used whole.
    const auto slash = path.find_last_of('/');
    std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    AddBinaryData(std::move(name), std::move(bytes), std::move(fileName), std::move(mimeType));
    return true;
}

bool WebForm::IsMultipart() const {
    for (const auto& field : fields_) {
        if (field.isFile) return true;
    }
    return false;
}

const std::string* WebForm::Find(const std::string& name) const {
    for (const auto& field : fields_) {
        if (!field.isFile && field.name == name) return &field.value;
    }
    return nullptr;
}

std::string WebForm::UrlEncoded() const {
    FormFields text;
    for (const auto& field : fields_) {
        if (!field.isFile) text.emplace_back(field.name, field.value);
    }
    return FormUrlEncode(text);
}

}  // namespace engine
