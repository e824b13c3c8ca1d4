#pragma once
// The dashboard's settings form: the entity's row of DashboardConfig, edited in a record and
// written on closing after "Guardar las modificaciones ?". The lists it writes are always
// well-formed (quoted class letters, ids joined by commas, a category code list).

#include "reports/tablero/configdashboard.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmDashboardConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDashboardConfig(QWidget *owner = nullptr);

    // Reads the current entity's row; false (after the message) when there is none.
    bool Cargar();
    const TRDashboardConfig &Config() const { return m_cfg; }

    QCheckBox *ChkActSaldos, *ChkActCaja, *ChkActCheques, *ChkActStock, *ChkActRemitos;
    QLineEdit *EdActivoCaption, *EdActSaldosCaption, *EdActCajaCaption, *EdActChequesCaption,
        *EdActStockCaption;
    QLabel *LblActClases, *LblRubros;
    QPushButton *BtnActClasesAgregar, *BtnActClasesLimpiar, *BtnActEmpAgregar, *BtnActEmpQuitar,
        *BtnArtsAgregar, *BtnArtsLimpiar, *BtnRubrosAgregar, *BtnRubrosLimpiar;
    QTableWidget *GrdActEmps, *GrdArts;
    QCheckBox *ChkPasSaldos, *ChkPasCheques;
    QLineEdit *EdPasivoCaption, *EdPasSaldosCaption, *EdPasChequesCaption;
    QLabel *LblPasClases;
    QPushButton *BtnPasClasesAgregar, *BtnPasClasesLimpiar, *BtnPasEmpAgregar, *BtnPasEmpQuitar;
    QTableWidget *GrdPasEmps;
    QCheckBox *ChkIVA, *ChkVentas, *ChkRankVend, *ChkRankEmp, *ChkPedidos, *ChkRemitos, *ChkOTrab;
    QLineEdit *EdIVAComprasCaption, *EdIVAVentasCaption;
    QPushButton *BtnSalir;

public slots:
    // Asks to save the changes, then closes.
    void reject() override;

private:
    void Mostrar();
    void LeerControles();
    void AgregarClases(QString &lista);
    void AgregarEmpresa(QString &lista);
    void QuitarEmpresa(QTableWidget *grilla, QString &lista);
    void RefrescarEmpresas(QTableWidget *grilla, const QString &lista);
    void RefrescarArticulos();

    TRDashboardConfig m_cfg, m_original;
    bool m_cargado = false;
    bool m_mostrando = false;
};

// Creates the form, loads the current entity's row, shows it modally and frees it.
void CargarConfigDashboard();
// The current entity's row; inserts one and opens the settings form when there is none. False
// when no row could be made (the message was shown).
bool LeerOCrearConfigDashboard(TRDashboardConfig &c);
