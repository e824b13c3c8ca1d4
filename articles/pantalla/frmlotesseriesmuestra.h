#pragma once
// "Consulta de Lotes/Partidas": the lot rows that voucher lines left, found by lot text, by batch
// text or by article, with the voucher that moved each; a double click on the voucher opens it.

#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>
#include <QStringList>

// Which box a text search reads.
enum class TBusquedaLote { Lote, Partida };

// The rows query: every lot row of the article (idArticulo not 0, the text ignored), or those
// whose lot or batch contains the text (bound as :texto, "%" and "_" escaped so that they match
// themselves), under the user's filter (current entity, not deleted).
QStringList SQLLotesPartidas(qint64 idArticulo, TBusquedaLote campo);
// The value for :texto.
QString PatronLotesPartidas(const QString &texto);

class TFrmLotesSeriesMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLotesSeriesMuestra(QWidget *owner = nullptr);

    enum Col {
        ColCodArticulo,
        ColLote,
        ColVtoLote,
        ColPartida,
        ColVtoPartida,
        ColComprobante,
        ColIdComp,
        ColIdArticulo,
        ColIdEmpOUT,
        ColEmpresa,
        ColCount
    };

    qint64 IdArt = 0;

    QLineEdit *EdLote, *EdPartida, *EdArticulo, *EdFiltro;
    QPushButton *BtnArticulo, *BtnLimpiarArticulo, *BtnAceptar, *BtnCancelar;
    QTableWidget *Grilla;
    QLabel *LblEstado;

    // Runs the search from a box (the article, when chosen, wins); the rows listed.
    int Buscar(TBusquedaLote campo = TBusquedaLote::Lote);
    void ElegirArticulo();
    void LimpiarArticulo();
    void CeldaDobleClic(int fila, int columna);

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void filtrar();
    void filaCambiada();
};

// Shows the browser modally (an empty title keeps its own caption) with Enter not moving between
// fields; the previous Enter behaviour is put back afterwards.
TModalResult MostrarLotesPartidas(const QString &titulo);
