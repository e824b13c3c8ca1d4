#pragma once
// "Códigos de Proveedor": one of an article's supplier codes, chosen by supplier and then code.

#include "articles/articulos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>

class TFrmArticulosCodigoProveedorMuestra : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmArticulosCodigoProveedorMuestra(
        const TRArticulo &articulo, QWidget *owner = nullptr);

    TRArticulo A;
    QLabel *LblArticulo;
    QTableWidget *GrdProveedores; // "Proveedores": code and name
    QTableWidget *GrdCodigos; // "Código Proveedor" of the current supplier
    QPushButton *BtnAceptar, *BtnCancelar;

    int CantidadProveedores() const;
    // The code of the current row; empty when none.
    QString CodigoElegido() const;
    // Lists the codes of the current supplier.
    void CargarCodigos();

protected:
    void keyPressEvent(QKeyEvent *ev) override;
};

// 0 (NoButton) without showing anything when the id is 0, the article does not load or it has no
// supplier; on acceptance `codigo` holds the chosen supplier code.
TModalResult SeleccionarCodigoProveedorArticulo(qint64 idArticulo, QString &codigo);
