-- The account backend's tables. {ID} is the auto-numbered key of the database.
CREATE TABLE IF NOT EXISTS accounts (
  id {ID},
  name TEXT NOT NULL UNIQUE,
  nick TEXT NOT NULL,
  email TEXT NOT NULL DEFAULT '',
  password_hash TEXT NOT NULL,
  verify TEXT NOT NULL DEFAULT '',
  auth TEXT NOT NULL DEFAULT 'signwell',
  kills INTEGER NOT NULL DEFAULT 0,
  deaths INTEGER NOT NULL DEFAULT 0,
  score INTEGER NOT NULL DEFAULT 0,
  playtime INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL DEFAULT -1,
  friends TEXT NOT NULL DEFAULT '',
  coins TEXT NOT NULL DEFAULT '0',
  ip TEXT NOT NULL DEFAULT '',
  meta TEXT NOT NULL DEFAULT '',
  referral_code TEXT NOT NULL DEFAULT '',
  referral_meta TEXT NOT NULL DEFAULT '',
  purchases TEXT NOT NULL DEFAULT '',
  clan INTEGER NOT NULL DEFAULT -1,
  clan_invitations TEXT NOT NULL DEFAULT '',
  created TEXT NOT NULL DEFAULT CURRENT_DATE
);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL,
  expires BIGINT NOT NULL
);
-- One-time sign-in tokens of a remembered session, stored hashed: each is taken by one sign-in.
CREATE TABLE IF NOT EXISTS remember_tokens (
  token_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL,
  expires BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS bans (
  id {ID},
  name TEXT NOT NULL DEFAULT '',
  ip TEXT NOT NULL DEFAULT '',
  device TEXT NOT NULL DEFAULT '',
  reason TEXT NOT NULL DEFAULT '',
  by_name TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS receipts (
  receipt TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL,
  product TEXT NOT NULL,
  coins INTEGER NOT NULL,
  credited TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
CREATE TABLE IF NOT EXISTS clans (
  id {ID},
  name TEXT NOT NULL,
  score BIGINT NOT NULL DEFAULT 0
);
-- Support tickets, one open ticket an account: title, message and reply hold no "|" or "&".
CREATE TABLE IF NOT EXISTS tickets (
  id {ID},
  account_id INTEGER NOT NULL,
  title TEXT NOT NULL,
  message TEXT NOT NULL,
  reply TEXT NOT NULL DEFAULT '',
  is_open INTEGER NOT NULL DEFAULT 1
);
-- The hosted database's purchase records, one per store transaction.
CREATE TABLE IF NOT EXISTS in_app_purchase (
  transaction_id TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL,
  purchased_date TEXT NOT NULL,
  platform TEXT NOT NULL,
  version TEXT NOT NULL,
  amount_usd DOUBLE PRECISION NOT NULL,
  currency_gain INTEGER NOT NULL
)
;
-- One-use e-mail verification codes and password-reset keys, stored as their SHA-256.
CREATE TABLE IF NOT EXISTS verify_codes (
  code_hash TEXT PRIMARY KEY,
  account_id INTEGER NOT NULL,
  expires BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS reset_keys (
  account_id INTEGER PRIMARY KEY,
  key_hash TEXT NOT NULL,
  expires BIGINT NOT NULL,
  failures INTEGER NOT NULL DEFAULT 0
);
-- Every mail the backend sends: a verification link or a reset key.
CREATE TABLE IF NOT EXISTS mail_outbox (
  id {ID},
  to_address TEXT NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  content TEXT NOT NULL,
  sent_at TEXT NOT NULL
)
