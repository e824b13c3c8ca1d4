#pragma once
// "Datos de Puntos de Ventas": the entity's points of sale with three tabs. "ABM" creates, edits
// and deletes them (number, description, class, activity, e-invoicing certificate and test mode);
// "Por Defecto" chooses the point of sale this workstation proposes for each kind of work;
// "Datos Fiscales" edits the fiscal-printer row of the class-2 points of sale and runs the
// printer's tools.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

#include <QList>

class TFrmPuntosDeVentasABM : public TFrmDlgBase
{
    Q_OBJECT
public:
    enum class TModo { ukModify, ukInsert };

    TFrmPuntosDeVentasABM(QWidget *owner, bool editable, qint64 idEntidad);

    qint64 IdEnt = 0;
    TModo UpdateAfterPost = TModo::ukModify;
    bool Editando = false;

    QLabel *LblEntidad;
    QTabWidget *PageControl;
    // "ABM"
    platform::Query *MyQPtosVtas;
    platform::DataGrid *DBGridPtosVtas;
    QWidget *PnlEdicion;
    QWidget *PnlBotonesEdicion;
    QLineEdit *DBEdtNroPtoVta;
    QLineEdit *DBEdtDescripcion;
    QComboBox *CmbClase;
    QComboBox *CmbActividad;
    QWidget *PnlCertificado;
    QLineEdit *EdtCertificado;
    QPushButton *BtnCertificado;
    QCheckBox *ChkBxModoTest;
    QPushButton *BtnNuevo;
    QPushButton *BtnEdita;
    QPushButton *BtnElimina;
    QPushButton *BtnGrabar;
    QPushButton *BtnCancelarEdicion;
    // "Por Defecto", in the order of the tab.
    struct TDefecto
    {
        QLabel *etiqueta = nullptr;
        QComboBox *lista = nullptr;
        QString valor; // registry value name
        QList<int> clases; // allowed classes; empty: all
        bool excluir = false; // the classes are the ones left out
    };
    QList<TDefecto> Defectos;
    QComboBox *defecto(const QString &valor) const;
    // "Datos Fiscales"
    QComboBox *CmbPtoVtaFiscal;
    QComboBox *CmbMarca;
    QComboBox *CmbModelo;
    QSpinBox *SpnPuerto;
    QLineEdit *EdtImporteMax;
    QLineEdit *EdtDifCalculo;
    QSpinBox *SpnTiempoEspera;
    QSpinBox *SpnLargoDescripcion;
    QList<QPair<QCheckBox *, QString>> ChecksFiscales;
    // "Encabezado" (printer lines 1 to 5) and "Pie" (11 to 14).
    QList<QLineEdit *> EdtEncabezado;
    QList<QLineEdit *> EdtPie;
    QPushButton *BtnLeerEncabezado;
    QPushButton *BtnGuardarEncabezado;
    QPushButton *BtnLeerPie;
    QPushButton *BtnGuardarPie;
    QPushButton *BtnCierreZ;
    QPushButton *BtnCierreX;
    QPushButton *BtnCancelacion;
    QPushButton *BtnVerificaFecha;
    QPushButton *BtnFechaHora;
    QPushButton *BtnVerEstado;
    QPushButton *BtnReImpresion;
    QPushButton *BtnImporteMax;

    QAction *ActCompWSFEx;
    QAction *ActFiscal;
    QAction *ActUsaProyectos;

    void Nuevo();
    void Edita();
    void Elimina();
    bool Grabar();
    void CancelarEdicion();
    // Leaving the number field: normalised, a duplicate cancels the insertion.
    void SalirNumero();
    qint32 IdPtoVtaActual() const;

protected:
    bool Validar() override;
    bool TeclaDialogo(QKeyEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void CrearTabABM(QWidget *tab);
    void CrearTabDefectos(QWidget *tab);
    void CrearTabFiscal(QWidget *tab);
    void HabilitarEdicion(bool habilitar);
    void FilaMovida();
    // The point of sale the certificate and the test mode are stored on at once (0: none yet).
    qint32 IdPtoVtaCertificado() const;
    void Refrescar(qint32 idPtoVta);
    void LlenarClases();
    void LlenarDefectos();
    void LlenarFiscales();
    void MostrarFiscal();
    void LlenarModelos(const QString &marca, const QString &idElegido, int modelo);
    bool GuardarFiscal();
    void ElegirCertificado();
    void GuardarDefectos();

    qint32 m_idFiscal = 0;
};

// Shows the screen for the entity; with editable false only to look. On OK every listed point of
// sale gets its workstation key and the seven defaults are stored.
TModalResult MostrarPuntosDeVentas(bool editable, qint64 idEntidad);
