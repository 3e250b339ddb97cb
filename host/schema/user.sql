-- The host's user database (user/user.fdb beside the host program).
-- TABSCRIPT is not here: the module creates it when it is missing.

-- One row per user. CODICE is the user number the host hands to the module.
-- TREVKAN is an INI-style image of the user's rows of TABTREVKAN, rebuilt
-- after every parameter write.
CREATE TABLE UTENTI (
  CODICE INTEGER NOT NULL,
  NOMEUTENTE VARCHAR(64),
  PWDUTENTE VARCHAR(64),
  DITTA VARCHAR(80),
  TREVKAN BLOB SUB_TYPE TEXT,
  PROFILOSICUREZZA INTEGER,
  CONSTRAINT PK_UTENTI PRIMARY KEY (CODICE)
);

-- Per-user, per-company parameters shared with the host: INTESTAZIONE is the
-- company name, PROGRESSIVO the order in which the user's rows were created.
-- The key columns stay short enough for an index on 4 KiB pages in UTF8.
CREATE TABLE TABTREVKAN (
  UTENTE INTEGER NOT NULL,
  INTESTAZIONE VARCHAR(80) NOT NULL,
  PARAMETRO VARCHAR(80) NOT NULL,
  VALORE VARCHAR(1024),
  PROGRESSIVO INTEGER,
  CONSTRAINT PK_TABTREVKAN PRIMARY KEY (UTENTE, INTESTAZIONE, PARAMETRO)
);

-- The host's window log: the host adds a row before it opens a window of the
-- module, the module writes the window's handle into it.
CREATE TABLE DELVOLOGFUNZ (
  IDFINESTRA INTEGER NOT NULL,
  HANDLEFINESTRA BIGINT,
  CONSTRAINT PK_DELVOLOGFUNZ PRIMARY KEY (IDFINESTRA)
);
