#!/usr/bin/env bash
# Starts and stops the servers the tests and the demo talk to, all on 127.0.0.1:
#   MariaDB (database "teran", utf8mb4), an FTP server over docs/files/ (scripts/ftpserver.py: the
#   vendor's account writes anywhere, each member of the vendor's server only under its office's
#   docs/files/<office>/), and an
#   HTTP server that serves docs/ (pictures under /files/, the internet probe page /probe.html),
#   and the project's SMS gateway teran-smsd (built into build/), which keeps what it "sent" in
#   STATE_DIR/sms-sent.log.
# Every server speaks TLS with a certificate of a small authority made here (STATE_DIR/tls, by
# scripts/make-certs.sh); the program and the tests trust STATE_DIR/tls/ca.pem.
# Usage: scripts/services.sh start|stop|status|mariadb|galera|galera-stop [STATE_DIR]
# After "start", STATE_DIR/services.env holds the addresses for the tests (source it), and
# STATE_DIR/teran.ini runs the program as the office "demo" against these servers.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
state=${2:-${TERAN_SERVICES_DIR:-$root/build/services}}
mkdir -p "$state"
state=$(cd "$state" && pwd)

MYSQL_PORT=${TERAN_MYSQL_PORT:-33306}
# The vendor's reserved way in: a port of its own with connections of its own beyond
# max_connections, which the vendor's firewall keeps from the internet (here: loopback).
MYSQL_EXTRA_PORT=${TERAN_MYSQL_EXTRA_PORT:-$((MYSQL_PORT + 1))}
FTP_PORT=${TERAN_FTP_PORT:-2121}
HTTP_PORT=${TERAN_HTTP_PORT:-28080}
SMS_PORT=${TERAN_SMS_PORT:-27300}
SMSD=${TERAN_SMSD:-${TERAN_BUILD_DIR:-$root/build}/teran-smsd}
ADMIN=${TERAN_ADMIN:-${TERAN_BUILD_DIR:-$root/build}/teran-admin}
DB_USER=terandbuser
DB_PASS=teran-test-pw
SMSD_USER=teran_smsd
SMSD_PASS=teran-smsd-pw
FTP_USER=teran
FTP_PASS=teran-ftp-pw
PY=/usr/bin/python3
TLS=$state/tls
SCRIPTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

alive() { # pid file -> true when the process runs (and is no zombie)
    [ -f "$1" ] || return 1
    local pid; pid=$(cat "$1" 2>/dev/null) || return 1
    [ -n "$pid" ] && [ -r "/proc/$pid/stat" ] || return 1
    local st; st=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)
    [ "$st" != "Z" ]
}

wait_port() { # port seconds
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

make_certificates() {
    bash "$here/make-certs.sh" "$TLS"
}

# The server's side of TLS, the same for the single server and the cluster's nodes.
mariadb_tls() {
    echo --ssl-ca="$TLS/ca.pem" --ssl-cert="$TLS/server.pem" --ssl-key="$TLS/server.key"
}

# What keeps one office from holding the others: a transaction left open without a statement
# is ended after a minute, the server's events run (one ends an office's transaction that holds
# another office's rows), and the desk's own check of the server's certificate before every
# connection (an aborted handshake to the server) never blocks an office's address.
mariadb_limits() {
    echo --idle-transaction-timeout=60 --max-connect-errors=1000000 --event-scheduler=ON
}

start_mariadb() {
    local dir=$state/mariadb sock=$state/mariadb/mysqld.sock
    mkdir -p "$dir"
    if alive "$dir/mysqld.pid"; then return 0; fi
    if [ ! -d "$dir/data/mysql" ]; then
        mariadb-install-db --no-defaults --user=root --datadir="$dir/data" \
            --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
    fi
    nohup mariadbd --no-defaults --user=root --datadir="$dir/data" --socket="$sock" \
        --pid-file="$dir/mysqld.pid" --port="$MYSQL_PORT" --bind-address=127.0.0.1 \
        --extra-port="$MYSQL_EXTRA_PORT" --extra-max-connections=4 \
        --skip-networking=0 --log-bin="$dir/binlog" --binlog-format=ROW --expire-logs-days=1 --character-set-server=utf8mb4 \
        --collation-server=utf8mb4_unicode_ci --max-connections=500 $(mariadb_tls) $(mariadb_limits) \
        --innodb-buffer-pool-size=256M --innodb-flush-log-at-trx-commit=1 \
        --log-error="$dir/error.log" >"$dir/stdout.log" 2>&1 &
    local i
    for ((i = 0; i < 300; i++)); do
        if mariadb --no-defaults --socket="$sock" -uroot -e 'SELECT 1' >/dev/null 2>&1; then break; fi
        sleep 0.1
    done
    mariadb --no-defaults --socket="$sock" -uroot >/dev/null <<SQL
CREATE DATABASE IF NOT EXISTS teran CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER IF NOT EXISTS '$DB_USER'@'localhost' IDENTIFIED BY '$DB_PASS';
CREATE USER IF NOT EXISTS '$DB_USER'@'127.0.0.1' IDENTIFIED BY '$DB_PASS';
-- The vendor's administrator: it makes the databases, an account per member, a role and grants.
GRANT ALL PRIVILEGES ON *.* TO '$DB_USER'@'localhost', '$DB_USER'@'127.0.0.1' WITH GRANT OPTION;
ALTER USER '$DB_USER'@'localhost' REQUIRE SSL;
ALTER USER '$DB_USER'@'127.0.0.1' REQUIRE SSL;
FLUSH PRIVILEGES;
SQL
}

# The picture server speaks FTPS only (explicit TLS on the control and the data channel), with
# the certificate of STATE_DIR/tls; it checks the members' logins with MariaDB over TLS. Its
# passive ports are a range of their own (TERAN_FTP_PASSIVE_PORTS, FIRST-LAST), so that two
# sets of these servers run side by side.
start_ftp_http() {
    local files=$state/ftp passive=${TERAN_FTP_PASSIVE_PORTS:-30000-30100}
    mkdir -p "$files/docs/files"
    echo "<html><body>ok</body></html>" >"$files/docs/probe.html"
    if ! alive "$state/ftp.pid"; then
        nohup "$PY" "$SCRIPTS/ftpserver.py" --port "$FTP_PORT" --root "$files" --vendor-user "$FTP_USER" \
            --vendor-password "$FTP_PASS" --mysql-port "$MYSQL_PORT" --mysql-ca "$TLS/ca.pem" \
            --passive-ports "$passive" --tls-cert "$TLS/server.pem" --tls-key "$TLS/server.key" \
            >"$state/ftp.log" 2>&1 &
        echo $! >"$state/ftp.pid"
    fi
    if ! alive "$state/http.pid"; then
        nohup "$PY" "$SCRIPTS/webserver.py" --port "$HTTP_PORT" --directory "$files/docs" \
            >"$state/http.log" 2>&1 &
        echo $! >"$state/http.pid"
    fi
    wait_port "$FTP_PORT" 10 || { echo "FTP server did not start" >&2; cat "$state/ftp.log" >&2; return 1; }
    sleep 0.2
    # Another set's server on the port would answer in its place.
    alive "$state/ftp.pid" || { echo "FTP server could not listen on $FTP_PORT" >&2; cat "$state/ftp.log" >&2; return 1; }
    wait_port "$HTTP_PORT" 10 || { echo "HTTP server did not start" >&2; cat "$state/http.log" >&2; return 1; }
}

# The vendor's gateway as offices meet it: over TLS with the loopback authority's certificate,
# charging each message to the office's cash, on its own database account (teran_smsd, made by
# `teran-admin init-server --smsd-password`), which reads the gateway accounts and the cash of
# teran_data and makes nothing. A state folder from before that account gets it here first.
start_smsd() {
    if [ ! -x "$SMSD" ]; then
        echo "teran-smsd is not built ($SMSD): the SMS tests will skip" >&2
        return 0
    fi
    local sock=$state/mariadb/mysqld.sock
    if [ -z "$(mariadb --no-defaults --socket="$sock" -uroot -N -e "SELECT 1 FROM mysql.user WHERE User='$SMSD_USER'")" ]; then
        if [ ! -x "$ADMIN" ]; then
            echo "teran-admin is not built ($ADMIN): the SMS gateway has no account, the SMS tests will skip" >&2
            return 0
        fi
        "$ADMIN" migrate-server --server "mysql://$DB_USER:$DB_PASS@127.0.0.1:$MYSQL_PORT/teran?ca=$TLS/ca.pem" \
            --smsd-password "$SMSD_PASS" >>"$state/vendor-server.log" 2>&1 || { cat "$state/vendor-server.log" >&2; return 1; }
    fi
    if ! alive "$state/smsd.pid"; then
        nohup "$SMSD" --port "$SMS_PORT" --log "$state/sms-sent.log" --cert "$TLS/server.pem" --key "$TLS/server.key" \
            --server "mysql://$SMSD_USER:$SMSD_PASS@127.0.0.1:$MYSQL_PORT/teran_data?ca=$TLS/ca.pem" \
            >"$state/smsd.log" 2>&1 &
        echo $! >"$state/smsd.pid"
    fi
    wait_port "$SMS_PORT" 10 || { echo "SMS gateway did not start" >&2; cat "$state/smsd.log" >&2; return 1; }
    sleep 0.2
    # Another program on the port would answer in its place.
    alive "$state/smsd.pid" || { echo "SMS gateway could not listen on $SMS_PORT" >&2; cat "$state/smsd.log" >&2; return 1; }
}

write_env() {
    cat >"$state/services.env" <<ENV
export TERAN_TEST_MYSQL_URL='mysql://$DB_USER:$DB_PASS@127.0.0.1:$MYSQL_PORT/teran?ca=$TLS/ca.pem'
export TERAN_TEST_MYSQL_EXTRA_PORT=$MYSQL_EXTRA_PORT
export TERAN_TEST_CA='$TLS/ca.pem'
export TERAN_TEST_TLS_DIR='$TLS'
export TERAN_TEST_FTP_HOST=127.0.0.1
export TERAN_TEST_FTP_PORT=$FTP_PORT
export TERAN_TEST_FTP_USER=$FTP_USER
export TERAN_TEST_FTP_PASSWORD=$FTP_PASS
export TERAN_TEST_FTP_ROOT='$state/ftp'
export TERAN_TEST_WEB_URL='http://127.0.0.1:$HTTP_PORT/'
export TERAN_TEST_PROBE_URL='http://127.0.0.1:$HTTP_PORT/probe.html'
export TERAN_TEST_SMS_PORT=$( [ -x "$SMSD" ] && echo "$SMS_PORT" || echo "" )
export TERAN_TEST_SMS_LOG='$state/sms-sent.log'
export TERAN_TEST_SMS_TABLES='mysql://$DB_USER:$DB_PASS@127.0.0.1:$MYSQL_PORT/teran_data?ca=$TLS/ca.pem'
ENV
}

# The database "teran" as the vendor's server with an account per member (`teran-admin
# init-server`), with one office "demo" (password demo1234), and STATE_DIR/teran.ini for a program
# that works as that office against these servers: TERAN_CONFIG=STATE_DIR/teran.ini scripts/run.sh
prepare_vendor_server() {
    if [ ! -x "$ADMIN" ]; then
        echo "teran-admin is not built ($ADMIN): the database teran is left as it is" >&2
        return 0
    fi
    local sock=$state/mariadb/mysqld.sock admin_url="mysql://$DB_USER:$DB_PASS@127.0.0.1:$MYSQL_PORT/teran?ca=$TLS/ca.pem"
    if [ -z "$(mariadb --no-defaults --socket="$sock" -uroot -N -e "SHOW DATABASES LIKE 'teran_data'")" ]; then
        "$ADMIN" init-server --server "$admin_url" --ftp-password "$FTP_PASS" --sms-port "$SMS_PORT" \
            --smsd-password "$SMSD_PASS" >"$state/vendor-server.log" 2>&1 || { cat "$state/vendor-server.log" >&2; return 1; }
        "$ADMIN" add-office --server "$admin_url" --id demo --password demo1234 --name 김데모 \
            --shop 데모공인중개사 >>"$state/vendor-server.log" 2>&1 || { cat "$state/vendor-server.log" >&2; return 1; }
        # Cash for the demo office's messages at the charging gateway.
        mariadb --no-defaults --socket="$sock" -uroot -e "INSERT INTO teran_data.mem_cash (companyID, \`ID\`, \`Type\`, \`Money\`) VALUES ('demo', 'demo', '충전', 100000)"
    fi
    if [ ! -f "$state/teran.ini" ]; then
        cat >"$state/teran.ini" <<INI
[data]
DataPath=$state/office
[server]
Url=mysql://127.0.0.1:$MYSQL_PORT/teran
Ca=$TLS/ca.pem
[ftp]
Host=127.0.0.1
Port=$FTP_PORT
User=$FTP_USER
[web]
BaseUrl=http://127.0.0.1:$HTTP_PORT/
[probe]
Url=http://127.0.0.1:$HTTP_PORT/probe.html
[sms]
Host=127.0.0.1
$(sed -n '/^\[sms\]$/,/^Password=/{/^User=/p;/^Password=/p}' "$state/vendor-server.log")
INI
        "$ADMIN" init --config "$state/teran.ini" >>"$state/vendor-server.log" 2>&1 ||
            { cat "$state/vendor-server.log" >&2; return 1; }
    fi
}

# A three-node MariaDB Galera cluster on loopback (nodes on GALERA_PORT, +1, +2), as a vendor that
# outgrew one server runs it; STATE_DIR/galera.env points the tests' MariaDB at all three nodes.
GALERA_PORT=${TERAN_GALERA_PORT:-33311}
# The whole-state transfer by rsync, with its daemon kept as root: run as root, rsync's daemon
# would become "nobody", who may not write the node's folder (a test machine runs as root).
galera_sst_script() {
    local bin=$state/galera/bin
    mkdir -p "$bin"
    ln -sf /usr/bin/wsrep_sst_common "$bin/wsrep_sst_common"
    sed 's/^use chroot = no$/use chroot = no\nuid = root\ngid = root/' /usr/bin/wsrep_sst_rsync >"$bin/wsrep_sst_rsyncroot"
    chmod +x "$bin/wsrep_sst_rsyncroot"
}
galera_node_start() { # node number (1..3); the first one starts the cluster when no node runs
    local n=$1 dir=$state/galera/node$1 port=$((GALERA_PORT + $1 - 1)) base=$((34557 + $1 * 10))
    if alive "$dir/mysqld.pid"; then return 0; fi
    local bootstrap=()
    if [ "$n" -eq 1 ] && ! galera_any_alive; then
        bootstrap=(--wsrep-new-cluster)
        sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$dir/data/grastate.dat" 2>/dev/null || true
    fi
    galera_sst_script
    PATH="$state/galera/bin:$PATH" nohup mariadbd --no-defaults --user=root --datadir="$dir/data" \
        --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" --port="$port" --bind-address=127.0.0.1 \
        --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 $(mariadb_tls) \
        --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=1 \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci --max-connections=300 \
        --wsrep-on=ON --wsrep-provider=/usr/lib/galera/libgalera_smm.so --wsrep-cluster-name=teran \
        --wsrep-cluster-address="gcomm://127.0.0.1:34567,127.0.0.1:34577,127.0.0.1:34587" \
        --wsrep-node-name="node$n" --wsrep-node-address="127.0.0.1:$base" \
        --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:$base;ist.recv_addr=127.0.0.1:$((base + 1));gcache.size=256M;evs.keepalive_period=PT0.5S;evs.suspect_timeout=PT2S;evs.inactive_timeout=PT4S" \
        --wsrep-sst-method=rsyncroot --wsrep-sst-receive-address="127.0.0.1:$((base + 2))" \
        "${bootstrap[@]}" --log-error="$dir/error.log" >"$dir/stdout.log" 2>&1 &
    local i
    for ((i = 0; i < 600; i++)); do
        if [ "$(mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot -N \
            -e "SHOW STATUS LIKE 'wsrep_ready'" 2>/dev/null | awk '{print $2}')" = "ON" ]; then
            return 0
        fi
        sleep 0.1
    done
    echo "Galera node $n did not join" >&2
    tail -20 "$dir/error.log" >&2
    return 1
}

# The first start: node 1 makes the database and the vendor's administrator, stops, and the other
# two begin from a copy of it, so that they join by the cluster's own increments (IST) and never
# need a whole-state transfer.
galera_seed() {
    local dir=$state/galera/node1
    mkdir -p "$dir"
    mariadb-install-db --no-defaults --user=root --datadir="$dir/data" \
        --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1
    galera_node_start 1
    mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot >/dev/null <<SQL
CREATE DATABASE IF NOT EXISTS teran CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;
CREATE USER IF NOT EXISTS '$DB_USER'@'localhost' IDENTIFIED BY '$DB_PASS';
CREATE USER IF NOT EXISTS '$DB_USER'@'127.0.0.1' IDENTIFIED BY '$DB_PASS';
GRANT ALL PRIVILEGES ON *.* TO '$DB_USER'@'localhost', '$DB_USER'@'127.0.0.1' WITH GRANT OPTION;
SQL
    # A clean stop writes the position the copies start from.
    mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot -e 'SHUTDOWN' >/dev/null 2>&1 || true
    local i
    for ((i = 0; i < 300; i++)); do alive "$dir/mysqld.pid" || break; sleep 0.1; done
    stop_pidfile "$dir/mysqld.pid"
    local n
    for n in 2 3; do
        mkdir -p "$state/galera/node$n"
        cp -a "$dir/data" "$state/galera/node$n/data"
    done
}

galera_any_alive() {
    local n
    for n in 1 2 3; do alive "$state/galera/node$n/mysqld.pid" && return 0; done
    return 1
}

start_galera() {
    [ -d "$state/galera/node1/data/mysql" ] || galera_seed
    local n
    for n in 1 2 3; do galera_node_start "$n"; done
    local nodes="127.0.0.1:$GALERA_PORT,127.0.0.1:$((GALERA_PORT + 1)),127.0.0.1:$((GALERA_PORT + 2))"
    cat >"$state/galera.env" <<ENV
export TERAN_TEST_MYSQL_URL='mysql://$DB_USER:$DB_PASS@$nodes/teran?ca=$TLS/ca.pem'
export TERAN_TEST_GALERA_STATE='$state/galera'
ENV
}

stop_galera() {
    local n i
    for n in 3 2 1; do
        local dir=$state/galera/node$n
        alive "$dir/mysqld.pid" || continue
        mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot -e 'SHUTDOWN' >/dev/null 2>&1 || true
        for ((i = 0; i < 300; i++)); do alive "$dir/mysqld.pid" || break; sleep 0.1; done
        stop_pidfile "$dir/mysqld.pid"
    done
}

stop_pidfile() {
    local f=$1
    if alive "$f"; then
        kill "$(cat "$f")" 2>/dev/null || true
        local i
        for ((i = 0; i < 50; i++)); do alive "$f" || break; sleep 0.1; done
        alive "$f" && kill -9 "$(cat "$f")" 2>/dev/null || true
    fi
    rm -f "$f"
}

stop_all() {
    local sock=$state/mariadb/mysqld.sock
    if alive "$state/mariadb/mysqld.pid"; then
        mariadb --no-defaults --socket="$sock" -uroot -e 'SHUTDOWN' >/dev/null 2>&1 || true
        local i
        for ((i = 0; i < 100; i++)); do alive "$state/mariadb/mysqld.pid" || break; sleep 0.1; done
        stop_pidfile "$state/mariadb/mysqld.pid"
    fi
    stop_pidfile "$state/ftp.pid"
    stop_pidfile "$state/http.pid"
    stop_pidfile "$state/smsd.pid"
}

case "${1:-}" in
start)
    make_certificates
    start_mariadb
    start_ftp_http
    prepare_vendor_server
    start_smsd
    write_env
    echo "services running; addresses in $state/services.env"
    ;;
stop)
    stop_all
    stop_galera
    echo "services stopped"
    ;;
mariadb)
    # MariaDB alone, with an authority of its own, as a second and empty server (a restore of the
    # vendor's backup is tried on one); STATE_DIR/mariadb.env holds its administrator's address.
    make_certificates
    start_mariadb
    {
        echo "export TERAN_TEST_MYSQL_URL='mysql://$DB_USER:$DB_PASS@127.0.0.1:$MYSQL_PORT/teran?ca=$TLS/ca.pem'"
        echo "export TERAN_TEST_MYSQL_EXTRA_PORT=$MYSQL_EXTRA_PORT"
    } >"$state/mariadb.env"
    echo "MariaDB running on 127.0.0.1:$MYSQL_PORT; address in $state/mariadb.env"
    ;;
galera)
    make_certificates
    start_galera
    echo "Galera cluster running on 127.0.0.1:$GALERA_PORT..$((GALERA_PORT + 2)); addresses in $state/galera.env"
    ;;
galera-stop)
    stop_galera
    echo "Galera cluster stopped"
    ;;
status)
    for f in mariadb/mysqld.pid ftp.pid http.pid smsd.pid; do
        if alive "$state/$f"; then echo "$f: running"; else echo "$f: stopped"; fi
    done
    ;;
*)
    echo "usage: $0 start|stop|status|mariadb|galera|galera-stop [STATE_DIR]" >&2
    exit 2
    ;;
esac
