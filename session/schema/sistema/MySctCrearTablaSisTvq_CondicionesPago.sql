-- Condiciones de pago. Tipo: 0 combinado, 1 contado, 2 cuenta corriente, 5 preguntar al facturar.
DROP TABLE IF EXISTS CondicionesPago;
CREATE TABLE CondicionesPago (
  Id_CondicionPago SMALLINT NOT NULL AUTO_INCREMENT,
  TipoCondicionPago TINYINT UNSIGNED NOT NULL DEFAULT 1,
  Descripcion VARCHAR(100),
  PorcRecargo DECIMAL(20,9) NOT NULL DEFAULT 0,
  PorcDescuento DECIMAL(20,9) NOT NULL DEFAULT 0,
  DiasFVtoComprobante SMALLINT NOT NULL DEFAULT 0,
  Usuario VARCHAR(20),
  Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
  PRIMARY KEY (Id_CondicionPago),
  KEY Inx2 (TipoCondicionPago, Estado)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO CondicionesPago (TipoCondicionPago, Descripcion, DiasFVtoComprobante) VALUES
  (1, 'Contado', 0),
  (5, 'Preguntar', 0),
  (2, 'Cta.Cte 15 días F.F.', 15),
  (2, 'Cta.Cte 30 días F.F.', 30),
  (2, 'Cta.Cte 40 días F.F.', 40),
  (2, 'Cta.Cte 60 días F.F.', 60),
  (2, 'Cta.Cte 30/60 días F.F.', 60),
  (2, 'Cta.Cte 30/60/90 días F.F.', 90);
