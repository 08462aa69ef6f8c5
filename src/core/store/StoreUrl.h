#pragma once

#include <QList>
#include <QString>

namespace teran {

enum class SqlBackend { Sqlite, MariaDb };

// Where a store lives: "sqlite:/path/file.db" or "mysql://user:password@host:port/database"
// ("mariadb://" is the same). The account may also come from the configuration beside it.
struct StoreUrl {
    SqlBackend backend = SqlBackend::Sqlite;
    QString path; // SQLite file
    QString host; // MariaDB
    int port = 3306;
    // The other nodes of a cluster, tried in turn when `host` does not answer:
    // "mysql://user:pw@node1:3306,node2:3306,node3:3306/teran".
    struct Node {
        QString host;
        int port = 3306;
    };
    QList<Node> moreNodes;
    QString database;
    QString user;
    QString password;
    // The certificate authority the server's certificate must verify against ("?ca=/path/ca.pem"
    // after the database); a MariaDB server is always reached over TLS.
    QString caFile;
    // For SQLite: refuse to open a file that is not there instead of making an empty one.
    bool mustExist = false;

    static StoreUrl parse(const QString& text); // throws StoreError on a malformed address
    // Every node: `host` first, then the others.
    QList<Node> nodes() const;
    static StoreUrl sqliteFile(const QString& path);
    bool isValid() const;
    // The full address, password included, as parse() reads it.
    QString toString() const;
    // The address without its password, for messages and log lines.
    QString display() const;
};

} // namespace teran
