/*
 * Builds and wires the pair without opening it; the returned reference is good only as long as
 * `owner` keeps the query alive.
 */
#include "data/QueryOnDatabase.h"

#include "data/ZConnection.h"

TZReadOnlyQuery& MakeQueryOnDatabase(TComponent& owner, const std::string& database,
                                     std::vector<std::string> sql) {
  auto* query = new TZReadOnlyQuery(&owner);
  auto* connection = new TZConnection(&owner);
  connection->SetProtocol("sqlite-3");
  connection->SetDatabase(database);
  query->SetConnection(connection);
  query->SetSQL(std::move(sql));
  return *query;
}
