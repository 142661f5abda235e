/*
 * Checks sign-in proofs by looking them up in the shared OAuthState at the current time, either as
 * access tokens or as minted proofs. The verifiers hold a reference to that state, so it must
 * outlive the map MakeProofVerifiers returns.
 */
#include "server/accounts/ProofVerifier.h"

namespace vantor::accounts {

std::optional<ProviderUser> ProfileProofVerifier::Verify(const std::string& proof) {
    return state_.TokenUser(kind_, proof, OAuthState::Clock::now());
}

std::optional<ProviderUser> MintedProofVerifier::Verify(const std::string& proof) {
    return state_.MintUser(type_, proof, OAuthState::Clock::now());
}

std::map<std::string, std::unique_ptr<ProofVerifier>> MakeProofVerifiers(OAuthState& state, bool testProvider) {
    std::map<std::string, std::unique_ptr<ProofVerifier>> verifiers;
    if (!testProvider) return verifiers;
    for (const char* kind : {"google", "discord"}) verifiers[kind] = std::make_unique<ProfileProofVerifier>(state, kind);
    for (const char* type : {"googleplay", "facebook", "apple"})
        verifiers[type] = std::make_unique<MintedProofVerifier>(state, type);
    return verifiers;
}

}  // namespace vantor::accounts
