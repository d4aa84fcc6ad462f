#pragma once

// The failure numbers of the dao layer, as the engine numbered them; the dao
// layer throws every failure as a Failure (platform/failure.h) with one of them.
namespace dao {

namespace failure_number {
inline constexpr int InvalidArgument = 3001;
inline constexpr int TransactionNested = 3003; // BeginTrans while a transaction is open
inline constexpr int UpdateWithoutEdit = 3020; // Update or a field assignment outside AddNew/Edit
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int ReadOnly = 3027; // a snapshot, a query that is not one table, a read-only file
inline constexpr int NoTransaction = 3034;  // CommitTrans or Rollback without BeginTrans
inline constexpr int NotADatabase = 3049;   // unreadable, damaged, or not a database file
inline constexpr int QuerySyntax = 3075;    // an SQL text the engine cannot run
inline constexpr int CriteriaSyntax = 3077; // a FindFirst criteria outside the grammar
inline constexpr int TableNotFound = 3078;  // no table or query of that name
inline constexpr int Locked = 3218;         // another program holds the file too long
inline constexpr int FieldNotFound = 3265;
inline constexpr int ObjectClosed = 3420;
inline constexpr int ConversionFailed = 3421;
inline constexpr int EngineFailure = 3000; // anything else the engine reports
} // namespace failure_number

} // namespace dao
