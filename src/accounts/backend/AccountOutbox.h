#pragma once
// The ordered transport of one account client's saves: the oldest is posted, the next only once
// its reply (or error) has been read and its callback has run, so saves reach the backend in the
// order made and the last reply carries the newest total. A save without a backend session is
// kept and never posted (nothing on the backend would take it).

#include <cstdint>
#include <vector>

#include "accounts/backend/AccountRequest.h"

namespace Vantor {

class kx_DataBase;

class AccountOutbox {
public:
    // The saves not yet answered, oldest first (the one on the wire included).
    std::vector<AccountRequest>& Requests() { return requests_; }
    const std::vector<AccountRequest>& Requests() const { return requests_; }

    void Push(AccountRequest request) {
        request.number = ++last_;
        requests_.push_back(std::move(request));
    }
    // Saves that will be posted or are on the wire.
    int Pending() const;
    // Posts the oldest postable save through owner's runner unless one is on the wire. A save the
    // backend has no script for is answered false at its turn, with a warning naming it.
    void Pump(kx_DataBase& owner);

private:
    void Answer(kx_DataBase& owner, std::uint64_t number, const SignwellResult& result);

    std::vector<AccountRequest> requests_;
    std::uint64_t last_ = 0;
};

}  // namespace Vantor
