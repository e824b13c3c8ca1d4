# Private MariaDB server, started without systemd in a folder of our own.
# source scripts/mdb.sh; mdb_start DIR [--keep]   -> exports MDB_DIR MDB_PORT MDB_SOCKET MDB_ROOT_PW
#                        mdb_stop DIR [--rm]
# With --keep an existing data folder is reused (the program's server); otherwise the folder
# starts empty (tests). The root password lives in DIR/root.pw, readable by its owner only.

mdb_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

_mdb_alive() {  # running and not a zombie
  local st; st=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)
  [ -n "$st" ] && [ "$st" != Z ]
}

_mdb_root_args() {
  if [ "$(id -u)" -eq 0 ]; then echo "--user=root"; fi
}

_mdb_launch() {
  local dir=$1 port=$2
  ( exec mariadbd --no-defaults $(_mdb_root_args) --datadir="$dir/data" \
      --socket="$dir/mysqld.sock" --port="$port" --bind-address=127.0.0.1 \
      --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log" --tmpdir="$dir" \
      --skip-name-resolve --lower-case-table-names=1 \
      --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
      --innodb-buffer-pool-size=128M --innodb-flush-log-at-trx-commit=2 \
      --max-connections=500 --local-infile=1 ${MDB_EXTRA_OPTS:-} \
      </dev/null >/dev/null 2>&1 &
    echo $! >"$dir/launch.pid" )
  local pid i; pid=$(cat "$dir/launch.pid")
  for i in $(seq 1 300); do
    if ! _mdb_alive "$pid"; then
      echo "mdb_start: mariadbd terminó; ver $dir/error.log" >&2; tail -20 "$dir/error.log" >&2; return 1
    fi
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot --password="${MDB_ROOT_PW:-}" \
      --connect-timeout=1 ping >/dev/null 2>&1 && return 0
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot --connect-timeout=1 ping \
      >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "mdb_start: el servidor no respondió; ver $dir/error.log" >&2
  return 1
}

mdb_start() {
  local dir=${1:?uso: mdb_start DIR [--keep]} keep=${2:-}
  mkdir -p "$dir" && dir=$(cd "$dir" && pwd) || return 1
  local fresh=1
  if [ "$keep" = "--keep" ] && [ -d "$dir/data/mysql" ] && [ -s "$dir/root.pw" ]; then
    fresh=0
  fi
  if [ $fresh -eq 1 ]; then
    rm -rf "$dir/data"
    mariadb-install-db --no-defaults $(_mdb_root_args) --datadir="$dir/data" \
      --skip-test-db --skip-name-resolve >"$dir/install.log" 2>&1 \
      || { cat "$dir/install.log" >&2; return 1; }
    (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$dir/root.pw")
  fi
  MDB_ROOT_PW=$(cat "$dir/root.pw")
  local port n
  for n in 1 2 3; do
    port=$(mdb_free_port) || return 1
    _mdb_launch "$dir" "$port" && break
    grep -q 'Address already in use' "$dir/error.log" 2>/dev/null || return 1
    mdb_stop "$dir"; port=""
  done
  [ -n "$port" ] || return 1
  if [ $fresh -eq 1 ]; then
    mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL || return 1
ALTER USER 'root'@'localhost' IDENTIFIED VIA unix_socket OR mysql_native_password USING PASSWORD('$MDB_ROOT_PW');
CREATE USER 'root'@'127.0.0.1' IDENTIFIED BY '$MDB_ROOT_PW';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
  fi
  echo "$port" >"$dir/port"
  export MDB_DIR="$dir" MDB_PORT="$port" MDB_SOCKET="$dir/mysqld.sock" MDB_ROOT_PW
}

mdb_stop() {
  local dir=${1:-${MDB_DIR:-}} rm=${2:-}
  [ -n "$dir" ] || return 0
  local pid; pid=$(cat "$dir/mysqld.pid" 2>/dev/null || cat "$dir/launch.pid" 2>/dev/null)
  if [ -n "$pid" ] && _mdb_alive "$pid"; then
    kill -TERM "$pid"
    local i; for i in $(seq 1 300); do _mdb_alive "$pid" || break; sleep 0.1; done
    _mdb_alive "$pid" && kill -KILL "$pid"
  fi
  [ "$rm" = "--rm" ] && rm -rf "$dir"
  return 0
}
