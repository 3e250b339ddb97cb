-- A company archive: the cash book, the module's settings and the grids'
-- stored layouts, window positions and colours.

-- Cash accounts. Movements dated on or before DATABLOCCO are closed.
CREATE TABLE VRUNCONTI (
  CODICE VARCHAR(20) NOT NULL,
  DESCRIZIONE VARCHAR(100),
  DATABLOCCO DATE,
  CONSTRAINT PK_VRUNCONTI PRIMARY KEY (CODICE)
);

-- Journal movements. The statement import inserts by position, so the
-- column order is part of the contract. PROGRESSIVO is the account's
-- running balance after the movement.
CREATE TABLE VRUNPNOTA (
  ID INTEGER NOT NULL,
  CONTO VARCHAR(20),
  DATA DATE,
  DESCRIZIONE VARCHAR(255),
  ENTRATA NUMERIC(15,2),
  USCITA NUMERIC(15,2),
  PROGRESSIVO NUMERIC(15,2),
  CONSTRAINT PK_VRUNPNOTA PRIMARY KEY (ID)
);

-- An account's journal is read and its balances recomputed in date and ID
-- order: with the ID in the index the engine walks it in that order instead
-- of sorting the account, so the first screen, and the rows at any place
-- of the journal, come without reading the rest.
CREATE INDEX VRUNPNOTA_CONTO_DATA ON VRUNPNOTA (CONTO, DATA, ID);
-- The same keys walked backwards: the journal's last page and the balance
-- before a changed movement are read from the end in a few steps, however
-- long the account.
CREATE DESCENDING INDEX VRUNPNOTA_CONTO_DATA_DESC ON VRUNPNOTA (CONTO, DATA, ID);

CREATE GENERATOR IDVRUNPNOTACOUNTER;

-- Named settings, shared (UTENTE NULL) or per user, optionally scoped to a
-- project and situation. An insert without a column list relies on this
-- column order.
CREATE TABLE TABX (
  CODICE INTEGER NOT NULL,
  CODPROGETTO VARCHAR(20),
  CODSITUAZIONE VARCHAR(20),
  TIPO VARCHAR(10),
  NOME VARCHAR(64),
  NUMERO BIGINT,
  TESTO VARCHAR(255),
  DATA DATE,
  MEMO BLOB SUB_TYPE TEXT,
  LIVELLO1 SMALLINT,
  LIVELLO2 SMALLINT,
  UTENTE INTEGER,
  CONSTRAINT PK_TABX PRIMARY KEY (CODICE)
);

CREATE GENERATOR CODICETABXCOUNTER;

-- Window positions and sizes per window identity. The Info columns hold the
-- grid search dialog's options.
CREATE TABLE STOPOS1 (
  CodiceSituazione INTEGER NOT NULL,
  CodiceUtente INTEGER NOT NULL,
  CodiceProgetto INTEGER NOT NULL,
  PosX INTEGER,
  PosY INTEGER,
  DimX INTEGER,
  DimY INTEGER,
  Info1 INTEGER,
  Info3 INTEGER,
  Info4 INTEGER,
  CONSTRAINT PK_STOPOS1 PRIMARY KEY (CodiceSituazione, CodiceUtente, CodiceProgetto)
);

-- A grid's stored column layout: one row per column of a grid identity.
-- Colours are Windows colour values; system colours have the high bit set,
-- hence BIGINT.
CREATE TABLE STOASP1 (
  CodiceSituazione INTEGER NOT NULL,
  CodiceUtente INTEGER NOT NULL,
  CodiceProgetto INTEGER NOT NULL,
  Origine VARCHAR(100),
  NomeCampo VARCHAR(64),
  NomeColonna VARCHAR(100),
  Posizione INTEGER NOT NULL,
  Larghezza INTEGER,
  Ordinamento INTEGER,
  ColoreColonna BIGINT,
  Visibile INTEGER,
  CONSTRAINT PK_STOASP1 PRIMARY KEY (CodiceSituazione, CodiceUtente, CodiceProgetto, Posizione)
);

-- Grid colours and switches per user and project; the first row found is
-- used, so there is no key.
CREATE TABLE SETGRID (
  CodiceUtente INTEGER NOT NULL,
  CodiceProgetto INTEGER NOT NULL,
  ColoreRecordSelez BIGINT,
  ColoreCampiIndic BIGINT,
  ColoreCampoOrd BIGINT,
  AbilitaTimerRic INTEGER,
  AbilitaRicF5Sempre INTEGER
);
