#!/bin/bash
# A PostgreSQL server for the tests, started once per test run and stopped at its end:
#   pg_test_server.sh start STATE_DIR   initdb into a temporary folder, a Unix socket only
#   pg_test_server.sh stop STATE_DIR
# STATE_DIR receives "socket" (the socket folder) and "port" when the server runs, or "skip"
# with the reason when no server binaries are installed. As root the server runs under the
# postgres account. Roles: postgres (trust), mrltest with password "mrl-test-pw" (scram).
set -u
cmd=$1
state=$2
port=54329

bindir=""
if command -v pg_config >/dev/null 2>&1 && [ -x "$(pg_config --bindir)/pg_ctl" ]; then
  bindir=$(pg_config --bindir)
else
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
fi

as_server() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
start)
  rm -rf "$state"
  mkdir -p "$state"
  if [ -z "$bindir" ] || [ ! -x "$bindir/pg_ctl" ]; then
    echo "PostgreSQL server binaries not found (package postgresql)" >"$state/skip"
    echo "skipping: no PostgreSQL server binaries"
    exit 0
  fi
  base=$(mktemp -d /tmp/mrl-pg.XXXXXX)
  chmod 755 "$base"
  mkdir -p "$base/data" "$base/sock"
  [ "$(id -u)" = 0 ] && chown -R postgres: "$base"
  echo "$base" >"$state/base"
  as_server "$bindir/initdb" -D "$base/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$state/initdb.log" 2>&1 \
    || { cat "$state/initdb.log"; exit 1; }
  as_server "$bindir/pg_ctl" -D "$base/data" -l "$base/server.log" -w \
    -o "-c listen_addresses='' -k $base/sock -p $port" start >/dev/null || { cat "$base/server.log"; exit 1; }
  psql=("$bindir/psql" -h "$base/sock" -p "$port" -U postgres -v ON_ERROR_STOP=1 -q)
  as_server "${psql[@]}" -d postgres -c "CREATE ROLE mrltest LOGIN PASSWORD 'mrl-test-pw'" \
    -c "CREATE DATABASE mrltest OWNER mrltest" || exit 1
  printf 'local all postgres trust\nlocal all all scram-sha-256\n' >"$base/data/pg_hba.conf"
  as_server "$bindir/pg_ctl" -D "$base/data" reload >/dev/null || exit 1
  echo "$base/sock" >"$state/socket"
  echo "$port" >"$state/port"
  echo "PostgreSQL test server on $base/sock"
  ;;
stop)
  if [ -f "$state/base" ]; then
    base=$(cat "$state/base")
    as_server "$bindir/pg_ctl" -D "$base/data" -m immediate stop >/dev/null 2>&1
    rm -rf "$base"
  fi
  rm -rf "$state"
  ;;
esac
