/*
 * Connects a button to SendData, which writes the three values to the signed-in account through
 * the shared kx_DataBase. Start stores the listener's id and OnDestroy uses it to disconnect.
 */
#include "accounts/backend/KDSTest.h"

#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Log.h"

namespace Vantor {

void KDSTest::Start() {
    if (engine::ui::Button* b = button.get()) {
        engine::Ref<KDSTest> self(this);
        listener_ = b->onClick.AddListener([self] {
            if (self) self->SendData();
        });
    }
}

void KDSTest::OnDestroy() {
    // An id of 0 stands for no listener, so destroying the object before Start removes nothing.
    if (engine::ui::Button* b = button.get(); b && listener_ != 0) b->onClick.RemoveListener(listener_);
    listener_ = 0;
}

void KDSTest::SendData() {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !kx_DataBase::IsUserLogged()) {
        engine::Debug::Log("Player has to be logged in order to save data");
        return;
    }
    SignwellUpdateFields fields;
    fields.AddField("kills", kills);
    fields.AddField("deaths", deaths);
    fields.AddField("score", scores);
    db->UpdateUserData(fields);
}

}  // namespace Vantor
