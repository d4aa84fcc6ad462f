#include "platform/dao.h"

#include "platform/dao_engine.h"
#include "platform/dao_sql.h"
#include "platform/failure.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dao {

using namespace failure_number;
using namespace engine;

namespace {

// Rows a table's dynaset reads at a time once the cursor moves on; opening it
// reads one.
constexpr int BatchRows = 256;

} // namespace

struct Recordset::State {
    enum class Mode { Browsing, Adding, Editing };

    std::shared_ptr<Database::Connection> connection;
    std::vector<Column> columns;
    // Every row of the source, read when it was opened; for a dynaset on a table
    // (`byRowid`), only the batch of rows read last, in rowid order.
    std::vector<std::vector<Value>> rows;
    std::vector<sqlite3_int64> rowids; // filled when the recordset edits a table
    std::string table;                 // the edited table; empty when read-only
    std::ptrdiff_t position = 0;       // in rows; -1 is BOF, rows.size() is EOF
    // A dynaset on a table reads its rows as the cursor visits them and holds
    // no statement between two calls. Rows are then told apart by rowid, and
    // the batch no longer says where the cursor stands: these flags do.
    bool byRowid = false;
    bool bof = false;
    bool eof = false;
    bool noMatch = false;
    Mode mode = Mode::Browsing;
    std::vector<std::optional<Value>> pending; // per column, during AddNew or Edit

    bool updatable() const { return !table.empty(); }
    bool atEOF() const {
        return byRowid ? eof : rows.empty() || position >= static_cast<std::ptrdiff_t>(rows.size());
    }
    bool atBOF() const { return byRowid ? bof : rows.empty() || position < 0; }
    bool hasCurrent() const {
        if (byRowid) {
            return !bof && !eof;
        }
        return position >= 0 && position < static_cast<std::ptrdiff_t>(rows.size());
    }
    const std::vector<Value>& current() const { return rows[static_cast<std::size_t>(position)]; }

    std::size_t columnIndex(std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (sql::sameName(columns[i].name, name)) {
                return i;
            }
        }
        throw Failure(FieldNotFound,
                      "Item not found in this collection: no field '" + std::string(name) + "'.");
    }

    void cancelEdit() {
        mode = Mode::Browsing;
        pending.clear();
    }

    void readColumns(sqlite3_stmt* statement, int first) {
        const int count = sqlite3_column_count(statement);
        for (int i = first; i < count; ++i) {
            const char* name = sqlite3_column_name(statement, i);
            const char* declared = sqlite3_column_decltype(statement, i);
            columns.push_back({name ? name : "", declared ? upperAscii(declared) : ""});
        }
    }

    // Reads the source's rows; with `withRowid`, column 0 is the rowid.
    void load(sqlite3* db, const std::string& sqlText, bool withRowid) {
        const Statement statement = prepare(db, sqlText);
        if (!sqlite3_stmt_readonly(statement.get())) {
            throw Failure(InvalidArgument, "Invalid argument: only a query opens as a recordset.");
        }
        readColumns(statement.get(), withRowid ? 1 : 0);
        readRows(db, statement.get(), withRowid, rows, rowids);
    }

    // Steps the statement to its end; with `withRowid`, column 0 is the rowid.
    void readRows(sqlite3* db, sqlite3_stmt* statement, bool withRowid,
                  std::vector<std::vector<Value>>& into, std::vector<sqlite3_int64>& ids) const {
        for (;;) {
            const int stepped = sqlite3_step(statement);
            if (stepped == SQLITE_DONE) {
                return;
            }
            if (stepped != SQLITE_ROW) {
                throw engineFailure(db);
            }
            into.push_back(readRow(statement, withRowid ? 1 : 0));
            if (withRowid) {
                ids.push_back(sqlite3_column_int64(statement, 0));
            }
        }
    }

    // Opens a dynaset on the table: its columns and at most its first row.
    void openByRowid(sqlite3* db) {
        byRowid = true;
        position = 0;
        bof = eof = !take(readBatch(db, Direction::FromStart, 0, 1));
    }

    enum class Direction { FromStart, After, Before, FromEnd };

    std::string batchQuery(Direction direction) const {
        const std::string from = "SELECT rowid, * FROM " + quotedName(table);
        switch (direction) {
        case Direction::FromStart:
            return from + " ORDER BY rowid LIMIT ?2";
        case Direction::After:
            return from + " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2";
        case Direction::Before:
            return from + " WHERE rowid < ?1 ORDER BY rowid DESC LIMIT ?2";
        case Direction::FromEnd:
            return from + " ORDER BY rowid DESC LIMIT ?2";
        }
        return from;
    }

    struct Batch {
        std::vector<std::vector<Value>> rows;
        std::vector<sqlite3_int64> rowids;
    };

    // Up to `limit` rows of the table next to `rowid`, in rowid order: after it,
    // or before it (the nearest last). The statement is done with when this
    // returns.
    Batch readBatch(sqlite3* db, Direction direction, sqlite3_int64 rowid, int limit) {
        const Statement statement = prepare(db, batchQuery(direction));
        if (columns.empty()) {
            readColumns(statement.get(), 1);
        } else if (sqlite3_column_count(statement.get()) != static_cast<int>(columns.size()) + 1) {
            throw Failure(EngineFailure, "Database engine failure: the table '" + table +
                                             "' changed its fields while it was open.");
        }
        sqlite3_bind_int64(statement.get(), 1, rowid);
        sqlite3_bind_int(statement.get(), 2, limit);
        Batch batch;
        readRows(db, statement.get(), true, batch.rows, batch.rowids);
        if (direction == Direction::Before || direction == Direction::FromEnd) {
            std::reverse(batch.rows.begin(), batch.rows.end());
            std::reverse(batch.rowids.begin(), batch.rowids.end());
        }
        return batch;
    }

    // The batch in hand from now on; whether it holds any row.
    bool take(Batch batch) {
        rows = std::move(batch.rows);
        rowids = std::move(batch.rowids);
        return !rows.empty();
    }

    // The cursor on the first row of a batch read forward, or on the last row
    // of one read backward; past the end when none came (from BOF or EOF: the
    // table is empty now, and both hold).
    void moveByRowid(Direction direction, sqlite3_int64 rowid) {
        const bool forward = direction == Direction::FromStart || direction == Direction::After;
        if (take(readBatch(connection->handle(), direction, rowid, BatchRows))) {
            position = forward ? 0 : static_cast<std::ptrdiff_t>(rows.size()) - 1;
            bof = eof = false;
        } else if (forward) {
            eof = true;
        } else {
            bof = true;
        }
    }

    void moveNext() {
        if (bof) {
            moveByRowid(Direction::FromStart, 0);
        } else if (position + 1 < static_cast<std::ptrdiff_t>(rows.size())) {
            ++position;
        } else {
            moveByRowid(Direction::After, rowids[static_cast<std::size_t>(position)]);
        }
    }

    void movePrevious() {
        if (eof) {
            moveByRowid(Direction::FromEnd, 0);
        } else if (position > 0) {
            --position;
        } else {
            moveByRowid(Direction::Before, rowids[static_cast<std::size_t>(position)]);
        }
    }

    // MoveFirst and MoveLast; a table's dynaset reads the batch at that end.
    void moveToEnd(bool first) {
        if (byRowid) {
            const Direction direction = first ? Direction::FromStart : Direction::FromEnd;
            bof = eof = !take(readBatch(connection->handle(), direction, 0, BatchRows));
        }
        if (rows.empty()) {
            throw Failure(NoCurrentRecord, "No current record.");
        }
        cancelEdit();
        position = first ? 0 : static_cast<std::ptrdiff_t>(rows.size()) - 1;
    }

    int countRows() const {
        sqlite3* db = connection->handle();
        const Statement statement = prepare(db, "SELECT count(*) FROM " + quotedName(table));
        if (sqlite3_step(statement.get()) != SQLITE_ROW) {
            throw engineFailure(db);
        }
        return sqlite3_column_int(statement.get(), 0);
    }

    std::vector<Value> readRow(sqlite3_stmt* statement, int first) const {
        std::vector<Value> row;
        row.reserve(columns.size());
        for (std::size_t i = 0; i < columns.size(); ++i) {
            row.push_back(columnValue(statement, first + static_cast<int>(i), columns[i].declared));
        }
        return row;
    }

    // The row of the edited table as stored now (defaults and idx included).
    std::vector<Value> storedRow(sqlite3* db, sqlite3_int64 rowid) const {
        const Statement statement =
            prepare(db, "SELECT * FROM " + quotedName(table) + " WHERE rowid = ?1");
        sqlite3_bind_int64(statement.get(), 1, rowid);
        const int stepped = sqlite3_step(statement.get());
        if (stepped == SQLITE_DONE) {
            throw Failure(NoCurrentRecord, "No current record.");
        }
        if (stepped != SQLITE_ROW) {
            throw engineFailure(db);
        }
        return readRow(statement.get(), 0);
    }

    void insert() {
        sqlite3* db = connection->handle();
        std::string names;
        std::string marks;
        std::vector<const Value*> values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (pending[i]) {
                names += (values.empty() ? "" : ", ") + quotedName(columns[i].name);
                marks += values.empty() ? "?" : ", ?";
                values.push_back(&*pending[i]);
            }
        }
        const std::string text =
            values.empty()
                ? "INSERT INTO " + quotedName(table) + " DEFAULT VALUES"
                : "INSERT INTO " + quotedName(table) + " (" + names + ") VALUES (" + marks + ")";
        const Statement statement = prepare(db, text);
        for (std::size_t i = 0; i < values.size(); ++i) {
            bind(db, statement.get(), static_cast<int>(i) + 1, *values[i]);
        }
        run(db, statement.get());
        // The current row stays the one before AddNew; EOF stays EOF. A table's
        // dynaset reads the new row only when the cursor comes to it.
        if (byRowid) {
            bof = bof && !eof;
            return;
        }
        const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db);
        const bool atEnd = position >= static_cast<std::ptrdiff_t>(rows.size());
        rows.push_back(storedRow(db, rowid));
        rowids.push_back(rowid);
        if (atEnd) {
            position = static_cast<std::ptrdiff_t>(rows.size());
        }
    }

    void update() {
        sqlite3* db = connection->handle();
        std::string assignments;
        std::vector<const Value*> values;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (pending[i]) {
                assignments += (values.empty() ? "" : ", ") + quotedName(columns[i].name) + " = ?";
                values.push_back(&*pending[i]);
            }
        }
        const auto at = static_cast<std::size_t>(position);
        if (!values.empty()) {
            const Statement statement = prepare(db, "UPDATE " + quotedName(table) + " SET " +
                                                        assignments + " WHERE rowid = ?");
            for (std::size_t i = 0; i < values.size(); ++i) {
                bind(db, statement.get(), static_cast<int>(i) + 1, *values[i]);
            }
            sqlite3_bind_int64(statement.get(), static_cast<int>(values.size()) + 1, rowids[at]);
            run(db, statement.get());
        }
        rows[at] = storedRow(db, rowids[at]);
    }

    bool matches(const std::vector<Value>& row, std::size_t column,
                 const sql::Criteria& criteria) const {
        const Value& value = row[column];
        if (const auto* number = std::get_if<double>(&criteria.value)) {
            const auto held = value.number();
            return held && *held == *number;
        }
        return !value.isNull() && value.text() == std::get<std::string>(criteria.value);
    }

    // The first of the candidates that meets the criteria.
    std::optional<std::size_t> findIn(const std::vector<std::vector<Value>>& candidates,
                                      std::size_t column, const sql::Criteria& criteria) const {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (matches(candidates[i], column, criteria)) {
                return i;
            }
        }
        return std::nullopt;
    }

    // Reads the table batch by batch from its start up to the first match; the
    // batch and the position stay as they were when there is none.
    bool findByRowid(std::size_t column, const sql::Criteria& criteria) {
        sqlite3* db = connection->handle();
        for (Batch batch = readBatch(db, Direction::FromStart, 0, BatchRows); !batch.rows.empty();
             batch = readBatch(db, Direction::After, batch.rowids.back(), BatchRows)) {
            if (const auto found = findIn(batch.rows, column, criteria)) {
                take(std::move(batch));
                position = static_cast<std::ptrdiff_t>(*found);
                bof = eof = false;
                return true;
            }
        }
        return false;
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;
Recordset::Recordset(std::unique_ptr<State> state) : m_state(std::move(state)) {}

Recordset::State& Recordset::state() const {
    if (!m_state) {
        failClosed();
    }
    return *m_state;
}

Recordset Database::OpenRecordset(std::string_view source, RecordsetType type) {
    if (!m_connection) {
        failClosed();
    }
    sqlite3* db = m_connection->handle();
    if (type != RecordsetType::Dynaset && type != RecordsetType::Snapshot) {
        throw Failure(InvalidArgument, "Invalid argument: unknown recordset type.");
    }
    auto state = std::make_unique<Recordset::State>();
    state->connection = m_connection;
    const bool dynaset = type == RecordsetType::Dynaset;
    std::string text;
    bool edits = false;
    if (const auto named = findTable(db, source)) {
        if (dynaset && named->isTable) {
            state->table = named->name;
            state->openByRowid(db);
            return Recordset(std::move(state));
        }
        text = "SELECT * FROM " + quotedName(named->name);
    } else if (sql::isSqlText(source)) {
        // SQL texts select a few rows (a day, a month, the airports, the dates):
        // they are read when opened.
        text = sql::translate(source);
        if (dynaset) {
            if (const auto shape = sql::parseSelectAll(text)) {
                const auto edited = findTable(db, shape->table);
                if (edited && edited->isTable) {
                    edits = true;
                    state->table = edited->name;
                    text = "SELECT rowid, * FROM " + text.substr(shape->tableAt);
                }
            }
        }
    } else {
        throw Failure(TableNotFound, "The database engine cannot find the input table or query '" +
                                         std::string(source) +
                                         "'. Make sure it exists and that its name is spelled "
                                         "correctly.");
    }
    state->load(db, text, edits);
    return Recordset(std::move(state));
}

bool Recordset::isOpen() const {
    return m_state != nullptr;
}

void Recordset::Close() {
    m_state.reset();
}

bool Recordset::isEOF() const {
    return state().atEOF();
}

bool Recordset::isBOF() const {
    return state().atBOF();
}

void Recordset::MoveNext() {
    State& s = state();
    if (s.atEOF()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    s.cancelEdit();
    if (s.byRowid) {
        s.moveNext();
    } else {
        ++s.position;
    }
}

void Recordset::MovePrevious() {
    State& s = state();
    if (s.atBOF()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    s.cancelEdit();
    if (s.byRowid) {
        s.movePrevious();
    } else {
        --s.position;
    }
}

void Recordset::MoveFirst() {
    state().moveToEnd(true);
}

void Recordset::MoveLast() {
    state().moveToEnd(false);
}

int Recordset::RecordCount() const {
    const State& s = state();
    return s.byRowid ? s.countRows() : static_cast<int>(s.rows.size());
}

void Recordset::FindFirst(std::string_view criteria) {
    State& s = state();
    const sql::Criteria parsed = sql::parseCriteria(criteria);
    const std::size_t column = s.columnIndex(parsed.field);
    s.cancelEdit();
    if (s.byRowid) {
        s.noMatch = !s.findByRowid(column, parsed);
        return;
    }
    if (const auto found = s.findIn(s.rows, column, parsed)) {
        s.position = static_cast<std::ptrdiff_t>(*found);
        s.noMatch = false;
        return;
    }
    s.noMatch = true;
}

bool Recordset::NoMatch() const {
    return state().noMatch;
}

void Recordset::AddNew() {
    State& s = state();
    if (!s.updatable()) {
        throw Failure(ReadOnly, "Cannot update. Database or object is read-only.");
    }
    s.mode = State::Mode::Adding;
    s.pending.assign(s.columns.size(), std::nullopt);
}

void Recordset::Edit() {
    State& s = state();
    if (!s.updatable()) {
        throw Failure(ReadOnly, "Cannot update. Database or object is read-only.");
    }
    if (!s.hasCurrent()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    s.mode = State::Mode::Editing;
    s.pending.assign(s.columns.size(), std::nullopt);
}

void Recordset::setField(std::string_view name, const Value& value) {
    State& s = state();
    const std::size_t column = s.columnIndex(name);
    if (s.mode == State::Mode::Browsing) {
        throw Failure(UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    }
    s.pending[column] = convertForColumn(value, s.columns[column].name, s.columns[column].declared);
}

void Recordset::Update() {
    State& s = state();
    switch (s.mode) {
    case State::Mode::Browsing:
        throw Failure(UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit.");
    case State::Mode::Adding:
        s.insert();
        break;
    case State::Mode::Editing:
        s.update();
        break;
    }
    // Only a stored update ends the edit: after a refusal (a duplicate, say) the
    // assigned fields are still there, as with the engine.
    s.cancelEdit();
}

void Recordset::CancelUpdate() {
    state().cancelEdit();
}

Value Recordset::field(std::string_view name) const {
    const State& s = state();
    const std::size_t column = s.columnIndex(name);
    if (s.mode != State::Mode::Browsing && s.pending[column]) {
        return *s.pending[column];
    }
    if (s.mode == State::Mode::Adding) {
        return {};
    }
    if (!s.hasCurrent()) {
        throw Failure(NoCurrentRecord, "No current record.");
    }
    return s.current()[column];
}

} // namespace dao
