#pragma once
// How the backend stand-in checks an outside identity's proof, one verifier per sign-in type:
// the browser sign-ins' access tokens by the profile the provider gives for them, the SDK
// sign-ins' proofs by what the test provider minted. Real providers are not reached from here:
// without the test provider there are no verifiers and every proof is refused.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/accounts/OAuthState.h"

namespace vantor::accounts {

class ProofVerifier {
public:
    virtual ~ProofVerifier() = default;
    // The provider's user the proof shows, or nothing.
    virtual std::optional<ProviderUser> Verify(const std::string& proof) = 0;
};

// A browser sign-in's access token: the user of the provider's profile for that token.
class ProfileProofVerifier : public ProofVerifier {
public:
    ProfileProofVerifier(OAuthState& state, std::string kind) : state_(state), kind_(std::move(kind)) {}
    std::optional<ProviderUser> Verify(const std::string& proof) override;

private:
    OAuthState& state_;
    std::string kind_;
};

// An SDK sign-in's proof: one the test provider minted for that type.
class MintedProofVerifier : public ProofVerifier {
public:
    MintedProofVerifier(OAuthState& state, std::string type) : state_(state), type_(std::move(type)) {}
    std::optional<ProviderUser> Verify(const std::string& proof) override;

private:
    OAuthState& state_;
    std::string type_;
};

// The verifiers by sign-in type ("google", "discord", "googleplay", "facebook", "apple"); none
// without the test provider.
std::map<std::string, std::unique_ptr<ProofVerifier>> MakeProofVerifiers(OAuthState& state, bool testProvider);

}  // namespace vantor::accounts
