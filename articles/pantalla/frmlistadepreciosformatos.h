#pragma once
// "Formatos Listas De Precios": the entity's price-list formats, kept and printed.

#include "articles/articulos.h"
#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmListaDePreciosFormatos : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmListaDePreciosFormatos(QWidget *owner = nullptr);

    platform::Query *MyQListas;
    platform::DataGrid *Grilla;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnImprimir;
    TArticulosOrdenadosX OrdX = ArtOrdXDescripcion;

    void Preparar(bool mantenimiento, TArticulosOrdenadosX orden);
    void Nuevo();
    void Edita();
    void Elimina();
    void Imprimir();
    qint32 IdActual() const;

protected:
    bool TeclaDialogo(QKeyEvent *ev) override;

private:
    void Refrescar(qint32 id);
};

// Shows the formats list; on return `id` holds the format of the current row.
TModalResult MostrarFormatosListasPrecios(
    bool mantenimiento, TArticulosOrdenadosX orden, qint32 &id);
