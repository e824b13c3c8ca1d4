#pragma once
// The "Financiación" box of the project editor: the agreed advance and the advance vouchers that
// pay it, the expense vouchers, and the ten packs of the instalment plan with the first due date,
// the totals and the rules that open each control.

#include "operations/proyectos/financiacionproyecto.h"

#include <QTabWidget>
#include <array>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class TFrmProyectosABM;

class TPanelFinanciacionProyecto : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPanelFinanciacionProyecto(QWidget *padre = nullptr);

    QWidget *TabAnticipos;
    QWidget *TabGastos;
    QWidget *TabPlan;
    QLineEdit *EditSenia;
    QPushButton *BtnConfirmarSenia;
    QPushButton *BtnModificarSenia;
    QLabel *LblVenceAnticipo;
    QPushButton *BtnVenceAnticipo;
    QLabel *LblDiasAnticipo;
    QTableWidget *GridAnticipos;
    QPushButton *BtnAgregarAnticipo;
    QPushButton *BtnEliminaAnticipo;
    QPushButton *BtnComisionAnticipo;
    QLabel *LblTotalAnticipos;
    QTableWidget *GridGastos;
    QPushButton *BtnAgregarGasto;
    QPushButton *BtnEliminaGasto;
    QPushButton *BtnComisionGasto;
    QLabel *LblTotalGastos;
    std::array<QSpinBox *, kPacksCuotas> SpinCantCuotas;
    std::array<QLineEdit *, kPacksCuotas> EditImpCuotas;
    std::array<QPushButton *, kPacksCuotas> BtnGenerar;
    QDateEdit *DtPrimerVence;
    QLabel *LblPrimerVenceLetras;
    QLabel *LblTotalFinanciado;
    QPushButton *BtnEliminaPack;

    TTotalesProyecto Totales;
    TReglasCuotas Reglas;

    void Cargar(TFrmProyectosABM *editor);
    // Totals and control rules again, from the stored row.
    void Refrescar();
    void SoloLectura(bool soloLectura);
    // "Confirmar" and "Modificar" of the agreed advance.
    void ConfirmarSenia();
    void ModificarSenia();
    void CambiarVenceAnticipo();
    // "Paramatros de Financiación".
    void Parametros();
    // "Agregar", "&Elimina" and "Asignar Comision" of the advances (93) and expenses (94).
    void NuevoAnticipoGasto(quint8 tipo);
    void EliminarAnticipoGasto(quint8 tipo);
    void ComisionAnticipoGasto(quint8 tipo);
    // The generate button of pack n (1..10), and "&Elimina último pack de Cuotas".
    void GenerarPack(int n);
    void EliminarUltimoPack();
    // The typed quantity and amount of pack n (1..10).
    int CantidadTipeada(int n) const;
    TImporte ImporteTipeado(int n) const;

signals:
    // The project row changed here: the editor shows it again.
    void ProyectoCambiado();

private:
    void mostrarComprobantes(QTableWidget *grilla, quint8 tipo);
    void habilitarCuotas();

    TFrmProyectosABM *m_editor = nullptr;
    bool m_soloLectura = false;
};
