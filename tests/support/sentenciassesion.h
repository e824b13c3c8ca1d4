#pragma once
// What a session sent to the server, from its status counters: the save benchmarks and the
// workstations of the save tests print the statements of one save with them.

#include "tests/support/testdb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <array>
#include <cstdio>

namespace testsupport {

// The statements this session ran so far by kind (the server's counters): Questions, then
// Com_select, Com_insert (with INSERT ... SELECT), Com_update (with multi-table), Com_set_option,
// Com_call_procedure, Com_commit.
inline std::array<qint64, 7> SentenciasDeSesion(QSqlDatabase db)
{
    std::array<qint64, 7> n {};
    QSqlQuery q(db);
    q.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Questions', 'Com_select', "
                          "'Com_insert', 'Com_insert_select', 'Com_update', 'Com_update_multi', "
                          "'Com_set_option', 'Com_call_procedure', 'Com_commit')"));
    while (q.next()) {
        const QString v = q.value(0).toString().toLower();
        const qint64 x = q.value(1).toLongLong();
        const int i = v == QLatin1String("questions")   ? 0
            : v == QLatin1String("com_select")          ? 1
            : v.startsWith(QLatin1String("com_insert")) ? 2
            : v.startsWith(QLatin1String("com_update")) ? 3
            : v == QLatin1String("com_set_option")      ? 4
            : v == QLatin1String("com_call_procedure")  ? 5
                                                        : 6;
        n[size_t(i)] += x;
    }
    return n;
}

// In a workstation: what one save sent (the counters before and after it), printed as "SENTENCIAS
// <statements> <SELECT> <INSERT> <UPDATE> <SET> <CALL> <COMMIT> <other>", with "MUESTRA <id>"
// (the voucher it stored) and "HILO <connection id>" (the server's log names it so).
inline void AvisarSentencias(
    QSqlDatabase db, const std::array<qint64, 7> &antes, qint64 idComprobante)
{
    std::array<qint64, 7> d = SentenciasDeSesion(db);
    for (size_t k = 0; k < d.size(); ++k)
        d[k] -= antes[k];
    d[0] -= 1; // the second SHOW STATUS itself
    const qint64 otras = d[0] - d[1] - d[2] - d[3] - d[4] - d[5] - d[6];
    std::printf("SENTENCIAS %lld %lld %lld %lld %lld %lld %lld %lld\nMUESTRA %lld\nHILO %lld\n",
        d[0], d[1], d[2], d[3], d[4], d[5], d[6], otras, idComprobante,
        testsupport::firstValue(db, QStringLiteral("SELECT CONNECTION_ID()"))
            .value_or(0)
            .toLongLong());
    std::fflush(stdout);
}

} // namespace testsupport
