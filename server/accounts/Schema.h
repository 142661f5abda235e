#pragma once

namespace vantor::accounts {

// The store's tables (schema.sql). "{ID}" stands for the auto-numbered key column of the
// database at hand; statements are separated by ";".
const char* SchemaText();

}  // namespace vantor::accounts
