#pragma once
// "Datos de Entidades": maintenance of the firm's own legal entities and of their economic
// activities. A new entity gets its settings key and, before the form's routine returns, its
// first branch.

#include "companies/columnasentidad.h"
#include "companies/entidades.h"
#include "companies/frmregistronavegado.h"
#include "foundation/enlacecampos.h"
#include "platform/datagridfwd.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TFrmEntidadesABM : public TFrmRegistroNavegado
{
    Q_OBJECT
public:
    enum class TModo { Ver, Editar, Nueva };

    explicit TFrmEntidadesABM(QWidget *owner = nullptr);
    ~TFrmEntidadesABM() override;

    // Opens the lists, standing on the entity (0: the first one); with no entity a new one starts.
    void Abrir(qint64 idEntidad);
    TModo Modo() const { return m_modo; }
    // The entity shown: the stored one, or the new one once stored.
    qint64 IdEntidadActual() const;
    const TREntidad &Registro() const { return m_reg; }

    platform::Query *MyQEntidades;
    platform::Query *MyQCondIVA;
    platform::Query *MyQProvincias;
    platform::Query *MyQActividadesCat;
    platform::Query *MyQActividades;

    QWidget *PnlGeneral;
    QLabel *DBTxtId;
    QLineEdit *EdRazonSocial;
    QLineEdit *EdNombreFantasia;
    QLineEdit *EdCUIT;
    QComboBox *CmbCondIVA;
    QLineEdit *EdDireccion;
    QLineEdit *EdLocalidad;
    QLineEdit *EdCodPostal;
    QComboBox *CmbProvincia;
    QLineEdit *EdNroIva;
    QLineEdit *EdNroIBrut;
    QLineEdit *EdNroJubilacion;
    QLineEdit *EdNroImpInt;
    QCheckBox *ChkEmiteFacturaM;
    QDateEdit *EdFechaInicAct;
    QLineEdit *EdWeb;

    QGroupBox *GrpLogo;
    QLabel *ImgLogo;
    QPushButton *BtnCargarLogo;
    QPushButton *BtnBorrarLogo;

    QGroupBox *GrpActividades;
    platform::DataGrid *DBGridActividades;
    QPushButton *BtnActNueva;
    QPushButton *BtnActElimina;
    QWidget *PnlActAgregar;
    QComboBox *CmbActividad;
    QPushButton *BtnActGrabar;

    void Nueva() override;
    void Edita() override;
    void CargarLogo(const QString &archivo);
    void BorrarLogo();
    void NuevaActividad();
    void GrabarActividad();
    void EliminaActividad();

protected:
    bool Validar() override;
    bool Editando() const override { return m_modo != TModo::Ver; }
    void MostrarRegistro() override;
    void HabilitarEdicion(bool habilitar) override;

private:
    void LeerControles();
    void AbrirActividades();
    void SalirRazonSocial();
    void SalirCUIT();

    TModo m_modo = TModo::Ver;
    TREntidad m_reg;
    // The texts and the check box that show and take their member as the table stores it.
    TEnlaceRegistro<TREntidad> m_enlace { ColumnasEntidad() };
    bool m_cargando = false;
};

// The maintenance form standing on the entity (0: the first). On OK the id becomes the entity
// shown at the end, except after editing an existing entity, when it stays as passed.
TModalResult MostrarDatosEntidades(qint64 &idEntidad);
