#pragma once
// "Condiciones de Financiación": the entity's default financing conditions (its
// DatosFinanciacion row, made with the defaults the first time).

#include "accounts/financiacion/financiacion.h"
#include "foundation/frmdlgbase.h"

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmDatosCondicionesFinanciacion : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosCondicionesFinanciacion(QWidget *owner = nullptr);

    TRDatosFinanciacion Datos;

    QLineEdit *EdtPorcInteresGral;
    QComboBox *CmbMetodo, *CmbAplicacion, *CmbDivisaGral;
    QSpinBox *SpnDiaVencimiento;
    QCheckBox *ChkCalculaPorVenc, *ChkCalculaAutoInicSistema;
    QGroupBox *GrpDias;
    std::array<QCheckBox *, 7> ChkDias; // Monday first
    QPushButton *BtnComprobantes, *BtnCalcularInteres;

    // The entity's row (created first when missing) into the controls.
    void Abrir();
    // The weekday boxes follow "Diaria".
    void HabilitarDias();
    // "Comprobantes con Intereses": the types chosen, stored at once.
    void ElegirComprobantes();

protected:
    bool Validar() override;

private:
    void mostrarTiposEnPista();
};

void MostrarDatosCondicionesFinanciacion();

// Shared by the financing forms: a list of fixed values that takes no typing, the currencies
// neither annulled nor deleted, and a rate typed from 0 to 100 (cut to 4 decimals; empty when
// it is not one).
QComboBox *CrearListaFija(QWidget *padre, const char *nombre, const QStringList &valores);
void LlenarDivisasFinanciacion(QComboBox *c);
std::optional<TImporte> TasaTipeada(const QLineEdit *e);

// The controls both financing forms share: the method and application lists,
// and the weekday boxes (Monday first, named ChkDia0..6) added to `capa`; the days in and out of
// the boxes, and the currency chosen (none when the list has none).
void CrearListasInteres(QWidget *padre, QComboBox *&metodo, QComboBox *&aplicacion);
void CrearCasillasDias(QWidget *padre, QLayout *capa, std::array<QCheckBox *, 7> &casillas);
void MostrarDiasInteres(const TDiasInteres &d, const std::array<QCheckBox *, 7> &casillas);
void LeerDiasInteres(const std::array<QCheckBox *, 7> &casillas, TDiasInteres &d);
QChar DivisaElegida(const QComboBox *c);
