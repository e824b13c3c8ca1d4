#pragma once
// "ARBA - NOMENCLADOR DE RUBROS/CAPITULOS": the provincial product nomenclator, searched by the
// beginning of a description; only a final code (6 digits) can be accepted.

#include "foundation/frmdlgbase.h"
#include "platform/datagridfwd.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCodigoArtCOT : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCodigoArtCOT(QWidget *owner);

    // Positions on the row of exactly that code; the first row stays current when it is missing.
    void Posicionar(const QString &codigo);
    // The first description that begins with the text, any letter case; the grid gets the focus.
    void Buscar();
    QString CodigoActual() const;
    QString DescripcionActual() const;

    QLabel *LblBuscador;
    QLineEdit *EdBuscar;
    QLineEdit *EdtFiltro;
    QPushButton *BtnBuscar;
    platform::DataGrid *DBGrid;
    platform::Query *MyQNomenclador;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
};

// The picker on `codigo`; Ok when a final code was chosen, then in `codigo` and `descripcion`.
TModalResult SeleccionarCodigoArtCOT(QString &codigo, QString &descripcion);
