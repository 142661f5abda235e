#pragma once
// One reply of the account backend. It owns copies of the status code, the
// body and the transport error, so it stays valid after its callback.

#include <string>

#include "platform/data/JsonRecord.h"
#include "platform/web/WebResult.h"

namespace engine {
class WebRequest;
}

namespace Vantor {

class SignwellResult {
public:
    enum class Status : int { Success = 0, Error = 1, Unknown = 2, Fail = 3 };
    enum class JsonConversion : int { Default = 0, AddRoot = 1, RemoveArray = 2 };

    // The finished exchange as the result keeps it.
    struct Reply {
        engine::WebResult result = engine::WebResult::Success;
        long code = 200;
        std::string body;
        std::string error;
    };

    explicit SignwellResult(const engine::WebRequest& request);
    explicit SignwellResult(Reply reply);

    Status resultState = Status::Unknown;

    int HTTPCode() const { return static_cast<int>(reply_.code); }
    const std::string& RawText() const { return reply_.body; }
    // The body with the reply encryption undone (success marker kept); "" when an encrypted body
    // cannot be decrypted.
    std::string RawTextReadable() const;
    // The readable body without the leading "success".
    std::string Text() const;
    bool isError() const { return resultState == Status::Error; }
    const std::string& ErrorText() const { return reply_.error; }
    engine::WebResult TransportResult() const { return reply_.result; }

    void Print(bool asWarning) const;
    void PrintError() const;

    // Text() as JSON after the conversion: the parsed value, null (logged) when it is not JSON.
    engine::Json FromJson(JsonConversion conversion = JsonConversion::Default, const std::string& value = {}) const;
    // Text() read into a plain record; false when it is not JSON (fields keep their values).
    template <class T>
    bool FromJson(T& record, JsonConversion conversion = JsonConversion::Default, const std::string& value = {}) const {
        engine::Json json = FromJson(conversion, value);
        if (json.is_null()) return false;
        return engine::FromJson(json, record).parsed;
    }

    static bool IsNetworkError(engine::WebResult result);

private:
    void Build();
    // The readable body, or nothing when an encrypted body cannot be read.
    bool Readable(std::string& out) const;
    bool Encrypted() const;

    Reply reply_;
};

}  // namespace Vantor
