#pragma once
// The working copy of an article's lots and serial numbers that the lots-and-series form edits:
// two temporary tables of its own (names unique to this instance, so a form opened on top of
// another never replaces its rows), new rows in state 98 until saved, saved rows in state 36.
//
// Working ids of new lots are unique within the copy even when several lots are added before
// saving; texts always travel as bound parameters.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class TTrabajoLotesSeries
{
public:
    static constexpr int kNuevo = 98;
    static constexpr int kGuardado = 36;
    static constexpr int kEliminado = 22;

    // estados empty: every state but deleted. Nothing is read until Cargar.
    TTrabajoLotesSeries(qint64 idArticulo, qint64 idEmpProv, const QList<int> &estados = {});
    ~TTrabajoLotesSeries(); // drops its work tables
    TTrabajoLotesSeries(const TTrabajoLotesSeries &) = delete;
    TTrabajoLotesSeries &operator=(const TTrabajoLotesSeries &) = delete;

    const QString &tablaLotes() const { return m_lotes; }
    const QString &tablaSeries() const { return m_series; }
    qint64 idArticulo() const { return m_idArticulo; }
    qint64 idEmpProv() const { return m_idEmpProv; }

    // Rebuilds both work tables from the stored rows.
    void Cargar();

    // A new working lot (name upper-cased). Refused with "Ya existe Lote "X"" when the name is
    // among the working lots or stored live for the article: 0 then, else its working id.
    qint64 AgregarLote(const QString &lote, const QDate &vence, int unidades);
    // The working id of a live working lot with that name; 0 when none.
    qint64 IdLoteTmpXNombre(const QString &lote) const;

    // Serial numbers prefix+n for n = desde .. desde+unidades-1 into the working lot idLoteTmp (0
    // for an article without lots). Each number already in that lot or stored for the article
    // under the same lot name is refused with "Ya existe la serie "X"" and the rest go on; the
    // numbers added.
    QStringList GenerarSeriesRango(
        qint64 idLoteTmp, const QString &prefijo, qint64 desde, qint64 unidades);
    // One serial: prefix+numero; an empty numero is refused ("Debe establecer un valor a
    // número de serie.").
    bool AgregarSerie(qint64 idLoteTmp, const QString &prefijo, const QString &numero);

    // Marks a working lot deleted together with its listed series.
    void EliminarLote(qint64 idLoteTmp);
    void EliminarSerie(qint64 idLoteTmp, const QString &nroSerie);

    // Writes the copy in one unit: new rows inserted as 36, others updated with their state.
    // Reloads afterwards. False (nothing written) on a server error.
    bool Guardar();

    int CantidadLotes() const; // live working lots
    int CantidadSeries(qint64 idLoteTmp = -1) const; // live working series (of one lot)

private:
    bool existeSerie(qint64 idLoteTmp, const QString &nro) const;
    QString nombreLote(qint64 idLoteTmp) const;

    qint64 m_idArticulo;
    qint64 m_idEmpProv;
    QList<int> m_estados;
    QString m_lotes;
    QString m_series;
    bool m_usaLotes = false;
};
