#pragma once
// "Datos Titulos de Sucursales": maintenance of one entity's branches (address, report titles,
// special lines) and two workstation settings: the general report printer and the general
// layout folder.

#include "companies/columnasentidad.h"
#include "companies/entidades.h"
#include "companies/frmregistronavegado.h"
#include "foundation/enlacecampos.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class Query;
} // namespace platform

class TFrmSucursalesABM : public TFrmRegistroNavegado
{
    Q_OBJECT
public:
    explicit TFrmSucursalesABM(QWidget *owner = nullptr);
    ~TFrmSucursalesABM() override;

    // Opens the entity's branches standing on `idSucursal` (0: the first); with no branch a new
    // one is created at once.
    void Abrir(qint32 idSucursal, qint64 idEntidad);
    qint32 IdSucursalActual() const { return m_reg.IdSucursal; }
    bool Editando() const override { return m_editando; }

    qint64 IdEnt = 0;
    qint32 IdSuc = 0;

    platform::Query *MyQEntidad;
    platform::Query *MyQSucursales;
    platform::Query *MyQProvincias;

    QLabel *ImgLogo;
    QLabel *LblRazonSocial;
    QLabel *LblCUIT;

    QGroupBox *GrpDomicilio;
    QLineEdit *EdCodSucursal;
    QLineEdit *EdNombre;
    QLineEdit *EdDireccion;
    QLineEdit *EdLocalidad;
    QComboBox *CmbProvincia;
    QLineEdit *EdCodPostal;
    QLineEdit *EdTelefono;
    QLineEdit *EdFax;
    QGroupBox *GrpTitulos;
    QLineEdit *EdTitulo1;
    QLineEdit *EdTitulo2;
    QLineEdit *EdTitulo3;
    QLineEdit *EdTituloPantalla;
    QGroupBox *GrpLineas;
    QLineEdit *EdLineaEspecial1;
    QLineEdit *EdLineaEspecial2;

    QPushButton *BtnImpresoraGral;
    QLineEdit *EdFormsPath;
    QPushButton *BtnFormsPath;

    void Nueva() override;
    void Edita() override;

protected:
    bool Validar() override;
    void MostrarRegistro() override;
    void HabilitarEdicion(bool habilitar) override;

private:
    void LeerControles();
    void ActualizarHintImpresora();
    void ElegirImpresora();

    TRSucursal m_reg;
    // The texts that show and take their member as the table stores it.
    TEnlaceRegistro<TRSucursal> m_enlace { ColumnasSucursal() };
    bool m_editando = false;
};

// The branches of the entity, standing on the branch (0: the first). On OK the branch shown at
// the end is written back.
TModalResult MostrarDatosSucursales(qint32 &idSucursal, qint64 idEntidad);
