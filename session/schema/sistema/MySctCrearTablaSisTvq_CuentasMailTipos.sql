-- Tipos de cuenta de correo, con el asunto y el mensaje que proponen.
DROP TABLE IF EXISTS CuentasMailTipos;
CREATE TABLE CuentasMailTipos (
  TipoCuenta TINYINT UNSIGNED NOT NULL,
  Descripcion VARCHAR(60),
  Asunto VARCHAR(100),
  Mensaje LONGTEXT,
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (TipoCuenta)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO CuentasMailTipos (TipoCuenta, Descripcion, Asunto, Mensaje) VALUES
  (0, 'General', '', ''),
  (1, 'Comprobantes', 'Envio de Comprobante',
   'Estimado cliente: le enviamos adjunto el comprobante de su compra. Los medios de pago habituales no cambian.'),
  (2, 'Cuenta Corriente', 'Envio de analítico de Cuenta Corriente', 'Envio de analítico de Cuenta Corriente'),
  (3, 'Saldo Cta.Cte', 'Envio de saldo de Cuenta Corriente', 'Envio de saldo de Cuenta Corriente'),
  (4, 'Vencimientos y Saldos', 'Aviso de vencimiento', 'Aviso de vencimiento'),
  (5, 'Lista Precios', 'Envio de Lista de Precios', 'Envio de Lista de Precios'),
  (6, 'Saludo', 'Envio de Saludos', 'Envio de Saludos'),
  (7, 'SMS', 'Aviso SMS', '');
