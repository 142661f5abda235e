/*
 * Looks up emblems and calling cards by list index and holds the equipped pair as two per-thread
 * ids. The pair is kept apart from the catalogue asset, so it can be set before the asset is
 * loaded; an id is checked against the list only when an entry is asked for.
 */
#include "progression/emblems/kx_EmblemsDataBase.h"

#include "platform/assets/AssetService.h"

namespace Vantor {

namespace {
thread_local int t_emblem = -1;
thread_local int t_card = -1;

template <class T>
const T* EntryOr0(const std::vector<T>& list, int id) {
    if (list.empty()) return nullptr;
    // With 4 entries, ids -1 and 4 both give entry 0; -1 is also the state before any selection.
    if (id < 0 || id >= static_cast<int>(list.size())) return &list.front();
    return &list[static_cast<std::size_t>(id)];
}

template <class T>
int IndexOf(const std::vector<T>& list, const T* entry) {
    if (!entry) return -1;
    // A name match counts too, so a copy of an entry is found; names must be unique for the index
    // to lead back to the same entry.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (&list[i] == entry || (list[i].Name == entry->Name)) return static_cast<int>(i);
    return -1;
}
}  // namespace

const kx_EmblemsDataBase* kx_EmblemsDataBase::Instance() {
    return engine::Assets::Load<kx_EmblemsDataBase>("EmblemsDataBase").get();
}

void kx_EmblemsDataBase::SetUserSelection(int emblemID, int callingCardID) {
    t_emblem = emblemID;
    t_card = callingCardID;
}

const kx_EmblemInfo* kx_EmblemsDataBase::GetUserEmblem() const { return EntryOr0(emblems, t_emblem); }
const kx_CallingCardInfo* kx_EmblemsDataBase::GetUserCallingCard() const { return EntryOr0(callingCards, t_card); }
int kx_EmblemsDataBase::GetEmblemID(const kx_EmblemInfo* emblem) const { return IndexOf(emblems, emblem); }
int kx_EmblemsDataBase::GetCallingCardID(const kx_CallingCardInfo* card) const { return IndexOf(callingCards, card); }
const kx_EmblemInfo* kx_EmblemsDataBase::GetEmblem(int id) const { return EntryOr0(emblems, id); }
const kx_CallingCardInfo* kx_EmblemsDataBase::GetCallingCard(int id) const { return EntryOr0(callingCards, id); }

}  // namespace Vantor
