#pragma once
// "Ingrese Código de Empresa": finds an article by a supplier's code for it, exactly or by prefix
// ("Buscar Similares"), of one supplier or of any.

#include "articles/articulos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmArticulosCodigoProveedor : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosCodigoProveedor(qint64 idProveedor, QWidget *owner = nullptr);

    qint64 IdProveedor;
    TRArticulo A;
    QLineEdit *EdCodigoProv;
    QCheckBox *ChkSimilares;
    QTableWidget *Grilla;
    QLabel *LblArticulo, *LblEstado;
    QPushButton *BtnBuscarSimilares, *BtnAceptar, *BtnCancelar;

    void Buscar();

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void FilaActual();
};

// On acceptance the article is written back (loaded by id).
TModalResult BuscarArticuloXCodProveedor(
    const QString &titulo, qint64 idProveedor, TRArticulo &articulo);
