#pragma once
// "Reemplazos de Articulos": which articles replace which; maintained (search a master, add or
// end its replacements) or used as a picker of one article's replacements.

#include "articles/articulos.h"
#include "foundation/mensajes.h"
#include "foundation/qtwidgetsfwd.h"

#include <QDialog>
#include <functional>

class TFrmArticulosReemplazos : public QDialog
{
    Q_OBJECT
public:
    // modoInsert: maintenance; otherwise the picker of idArtMaster's replacements.
    TFrmArticulosReemplazos(bool modoInsert, qint64 idArtMaster, QWidget *owner = nullptr);

    bool ModoInsert;
    qint64 IdArtMaster;
    QLineEdit *EdBusqueda;
    QTableWidget *GrdMaestros, *GrdReemplazos;
    QLabel *LblReemplazos;
    QPushButton *BtnAgregar, *BtnEliminar, *BtnAceptar, *BtnCancelar, *BtnSalir;
    // How a replacement is chosen in maintenance (the article browser); 0 when cancelled.
    std::function<qint64()> ElegirArticulo;

    void BuscarMaestros();
    qint64 IdMaestroActual() const;
    qint64 IdReemplazoActual() const; // the replacing article

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void CargarReemplazos();
    void Aceptar();
};

// Maintenance; "Editor de Reemplazos, ya se encuentra abierto" when it already is.
void MostrarReemplazosArticulos();
// The picker: the record is emptied, and loaded with the chosen replacement on acceptance.
TModalResult SeleccionarReemplazoArticulo(qint64 idArtMaster, TRArticulo &articulo);
