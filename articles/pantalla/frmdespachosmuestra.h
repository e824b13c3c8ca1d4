#pragma once
// "Despachos disponibles": picks a customs dispatch, of one article (only those with its stock)
// or of all, optionally only those with stock; F7 answers "domestic market".

#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmDespachosMuestra : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kMercadoInterno = 12;

    explicit TFrmDespachosMuestra(QWidget *owner = nullptr);

    bool SoloActivos = false;
    qint64 IdArticulo = 0;
    int Resultado = QMessageBox::Cancel;

    QLineEdit *EdDespacho;
    QCheckBox *ChkSoloActivos;
    QTableWidget *Grilla;
    QLabel *LblEstado;
    QPushButton *BtnAceptar, *BtnMercadoInterno, *BtnCancelar;

    int FiltrarDespachos(); // the rows listed
    qint64 IdActual() const;
    void Posicionar(qint64 idDespacho);

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void Terminar(int resultado);
};

// 1 chosen (idDespacho takes it), 12 domestic market and 2 cancelled (idDespacho 0), 0 when there
// is nothing to list ("No se encuentran Despachos Activos." / "No se encuentran Despachos
// disponibles."; idDespacho unchanged).
int SeleccionarDespacho(
    const QString &titulo, bool porArticulo, qint64 idArticulo, qint64 &idDespacho);
