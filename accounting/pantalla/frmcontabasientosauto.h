#pragma once
// "Generación de Asientos Contable Automática": one general entry for the purchases, sales,
// payments or collections of a period, shown in the entry editor and stored there with the links
// of every voucher it books. The other kinds are not developed yet.

#include "accounting/asientosgenerales.h"
#include "foundation/frmdlgbase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmContabAsientosAuto : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmContabAsientosAuto(QWidget *owner = nullptr);

    // The controls of one of the four kinds that generate.
    struct TControlesPestania
    {
        QDateEdit *EdtDesde = nullptr;
        QDateEdit *EdtHasta = nullptr;
        QPushButton *BtnPeriodo = nullptr;
        QComboBox *CmbMetodo = nullptr; // "Agrupado", "Detallado"
        QCheckBox *ChkNoProcesados = nullptr;
        QDateEdit *EdtFecha = nullptr;
        QLineEdit *EdtConcepto = nullptr;
    };

    QTreeWidget *Arbol; // "Generar Asientos de.."
    QTabWidget *Pestanias;
    std::array<TControlesPestania, 4> Controles;
    QPushButton *BtnImputaciones, *BtnGenerar;

    // A click on a node: checked, its tab shows and becomes the active one; unchecked, it hides.
    void NodoElegido(QTreeWidgetItem *nodo);
    // The period button of a tab.
    void PedirPeriodo(int tab);
    // "Generar Asientos Automaticos" on the active tab; true when an entry was stored.
    bool Generar();
    TPedidoAsientoGeneral Pedido(int tab) const;
};

TModalResult MostrarAsientosAutomaticos();
