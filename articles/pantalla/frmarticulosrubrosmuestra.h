#pragma once
// "Rubros Artículos": the category list, to pick one or several categories or to maintain their
// names (each opens the one-category editor), with article counts of the current entity.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmArticulosRubrosMuestra : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmArticulosRubrosMuestra(QWidget *owner = nullptr);

    bool Mantenimiento = false; // the maintenance view: edit buttons and counts
    bool ConCantidades = false;
    bool SoloActivos = true; // the active view: active categories (with articles when maintaining)
    platform::Query *MyQRubros;
    // Control kinds in the cx/Jv/dx names: Grd grids.
    platform::DataGrid *cxGrdRubros;
    QLineEdit *EdtBusca;
    QPushButton *BtnEdita;
    QPushButton *BtnMostrar;

    void Abrir(bool mantenimiento, bool multiSel, bool conCantidades);
    // Re-reads the list with the search text and the view.
    void Listar();
    void Editar();
    void AlternarVista();
    QString CodigosSeleccionados() const;

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;
};

// On OK `codigos` holds the selected CodRubro values joined by commas; empty otherwise.
TModalResult SeleccionarRubroArticulo(bool multiSel, bool conCantidades, QString &codigos);
// The maintenance view; afterwards the main data module's category list is refreshed.
void MostrarRubrosArticulos();
