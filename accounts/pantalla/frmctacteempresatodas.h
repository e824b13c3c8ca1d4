#pragma once
// "Muestra Cuenta Corriente Agrupadas": every company of the entity in a tree, optionally grouped
// by category, class or salesman with their balances; the statement of the company double-clicked
// on the right, for the whole history or a period, with its print, voucher and mail.

#include "accounts/pantalla/frmctacteempresa.h"
#include "foundation/frmdlgbase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QTreeWidget;
class QTreeWidgetItem;

// The statement as the right panel of the tree: closing it closes the window it sits in.
class TPanelCtaCteEmpresa : public TFrmCtaCteEmpresa
{
    Q_OBJECT
public:
    using TFrmCtaCteEmpresa::TFrmCtaCteEmpresa;
    void accept() override;
    void reject() override;
};

enum class TAgrupacionCtaCte { SinAgrupar, Categoria, Clase, Vendedor };

class TFrmCtaCteEmpresaTodas : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmCtaCteEmpresaTodas(QWidget *owner = nullptr);

    QCheckBox *ChkConsultaPorPeriodo;
    QDateEdit *DtPckFDesde, *DtPckFHasta;
    QComboBox *CboAgrupacion;
    QPushButton *BtnAgrupar;
    QGroupBox *GrpEmpresas;
    QTreeWidget *TreeEmpresas;
    TPanelCtaCteEmpresa *Cuenta;

    // Builds the tree in the grouping chosen in the combo.
    void Agrupar();
    // Shows the company of a company node on the right; group nodes do nothing.
    void MostrarEmpresa(QTreeWidgetItem *nodo);
    // The company shown, again for the period of the edits.
    void Refrescar();
};

// The id of the company of a node (0 for a group node).
qint64 IdEmpresaNodo(const QTreeWidgetItem *nodo);

void MostrarCtaCteEmpresaTodas();
