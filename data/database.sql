-- The station's database.mdb: airports, observations and the monthly view.
--
-- Declared type names are what the dao layer converts by: DATE is stored as
-- 'YYYY-MM-DD' text and TIME as 'HH:MM:SS' text, so that ordering, grouping and
-- text comparison follow the calendar and the clock; BOOLEAN is stored as 0/1, so
-- "activé = true" works; SMALLINT holds 16-bit and INTEGER 32-bit whole numbers.
-- (SQLite gives DATE, TIME and BOOLEAN numeric affinity; our date and time texts
-- are not numbers, so they stay text.)

CREATE TABLE aéroports (
    idx          INTEGER PRIMARY KEY, -- the rowid: assigned by the database
    IDA          TEXT,                -- station code, four letters
    aéroport     TEXT,
    ville        TEXT,
    timezone     TEXT,                -- hours as typed ("+1", "-5")
    activé       BOOLEAN,
    préféré      BOOLEAN,
    codeforecast TEXT                 -- may be Null
);

CREATE TABLE brize (
    NumAéroport      INTEGER DEFAULT 0,  -- 0: typed rows and unknown stations
    lieu             TEXT DEFAULT '',    -- typed rows only; '' keeps received rows comparable
    daterelevé       DATE,
    heurerelevé      TIME,
    forcenoeuds      SMALLINT,           -- knots, negative for a variable wind
    orientationdegré TEXT,
    forcerafale      SMALLINT,
    brizevariable    BOOLEAN,
    secteur1         SMALLINT,
    secteur2         SMALLINT,
    visibilité       TEXT,
    temps            TEXT,
    nuage            TEXT,
    température      SMALLINT,           -- Null when the report has no temperature
    pression         SMALLINT,           -- Null when the report has no pressure
    METAF            TEXT
);

-- Every poll stores the station's current report again; this key refuses the
-- copy. A plain UNIQUE would let rows with a Null date or time through again and
-- again (Nulls never compare equal), so the key is on ifnull() of each field and
-- rows equal in every field always collide. A Null airport number counts as 0,
-- "no airport", like the column's default.
CREATE UNIQUE INDEX brize_relevé ON brize (
    ifnull(NumAéroport, 0), ifnull(lieu, ''), ifnull(daterelevé, ''), ifnull(heurerelevé, '')
);

-- The day graph: one airport, one date, in time order. The key above cannot serve
-- it, since its columns are wrapped in ifnull().
CREATE INDEX brize_jour ON brize (NumAéroport, daterelevé, heurerelevé);

-- The date list reads the distinct dates of all rows straight from this index.
CREATE INDEX brize_date ON brize (daterelevé);

-- The monthly chart filters the view on its year and month columns. SQLite moves
-- those filters into the view's WHERE (they depend only on grouped columns), where
-- they match these expressions; the expressions must stay exactly as in the view.
-- daterelevé last: the groups then come out in day order without a sort.
CREATE INDEX brize_mois ON brize (
    NumAéroport,
    CAST(substr(daterelevé, 1, 4) AS INTEGER),
    CAST(substr(daterelevé, 6, 2) AS INTEGER),
    daterelevé
);

-- One row per observed day of an airport. Rows without an airport (NumAéroport 0:
-- typed reports, unknown stations) are left out. A variable wind is stored
-- negative and counts with its speed. heuredepointe and Orientation come from the
-- day's strongest wind, the earliest report of it on a tie. A pressure of 0 means
-- "not reported" (no real pressure is 0), so it is left out like a Null.
CREATE VIEW "Heure de pointe selon brize" AS
SELECT
    b.NumAéroport AS numaéroport,
    CAST(substr(b.daterelevé, 6, 2) AS INTEGER) AS mois,
    CAST(substr(b.daterelevé, 1, 4) AS INTEGER) AS annee,
    b.daterelevé AS daterelevé,
    avg(abs(b.forcenoeuds)) AS brizemoyen,
    max(abs(b.forcenoeuds)) AS brizemaxi,
    (SELECT p.heurerelevé FROM brize p
      WHERE p.NumAéroport = b.NumAéroport AND p.daterelevé = b.daterelevé
      ORDER BY abs(p.forcenoeuds) DESC, p.heurerelevé LIMIT 1) AS heuredepointe,
    avg(b.température) AS tempmoyen,
    max(b.température) AS tempmaxi,
    min(b.température) AS tempmini,
    avg(nullif(b.pression, 0)) AS pmoyen,
    max(nullif(b.pression, 0)) AS pmaxi,
    min(nullif(b.pression, 0)) AS pmini,
    (SELECT p.orientationdegré FROM brize p
      WHERE p.NumAéroport = b.NumAéroport AND p.daterelevé = b.daterelevé
      ORDER BY abs(p.forcenoeuds) DESC, p.heurerelevé LIMIT 1) AS Orientation
FROM brize b
WHERE b.NumAéroport <> 0
GROUP BY b.NumAéroport, b.daterelevé
ORDER BY b.NumAéroport, b.daterelevé;

-- Starter airports: four polled, Lyon preferred. codeforecast is the forecast
-- page's code; Null where the site has none.
INSERT INTO aéroports (IDA, aéroport, ville, timezone, activé, préféré, codeforecast) VALUES
    ('LFPG', 'Charles de Gaulle', 'Paris', '+1', 1, 0, 'fr/paris'),
    ('LFLL', 'Saint-Exupéry', 'Lyon', '+1', 1, 1, 'fr/lyon'),
    ('LFBD', 'Mérignac', 'Bordeaux', '+1', 1, 0, NULL),
    ('LFMN', 'Côte d''Azur', 'Nice', '+1', 1, 0, 'fr/nice'),
    ('LFPO', 'Orly', 'Paris', '+1', 0, 0, 'fr/paris'),
    ('LFTH', 'Hyères Le Palyvestre', 'Toulon', '+1', 0, 0, NULL),
    ('LFRB', 'Guipavas', 'Brest', '+1', 0, 0, 'fr/brest'),
    ('EGLL', 'Heathrow', 'London', '0', 0, 0, 'uk/london'),
    ('EDDF', 'Frankfurt Main', 'Frankfurt', '+1', 0, 0, NULL),
    ('KJFK', 'John F. Kennedy', 'New York', '-5', 0, 0, 'us/new-york'),
    ('CYUL', 'Montréal-Trudeau', 'Montréal', '-5', 0, 0, NULL);

-- Statistics for the query planner, written here rather than measured: the file
-- starts empty and the program never runs ANALYZE. They describe a station of
-- four airports with a report every half hour for two years. With no statistics
-- SQLite takes about ten rows per date, and reads the date list's every index
-- entry; with these it skips through brize_date from one date to the next.
ANALYZE brize;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
    ('brize', 'brize_relevé', '140160 35040 35040 48 1'),
    ('brize', 'brize_jour', '140160 35040 48 1'),
    ('brize', 'brize_date', '140160 192'),
    ('brize', 'brize_mois', '140160 35040 17520 1460 48');
