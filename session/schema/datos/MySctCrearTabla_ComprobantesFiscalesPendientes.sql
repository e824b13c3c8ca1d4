-- Comprobantes que la impresora fiscal imprimió: cada impresión deja su fila en una unidad propia
-- apenas termina, antes de guardar el comprobante. La grabación del comprobante la marca guardada
-- (Estado 1, con su Id_Comprobante) en su misma unidad; mientras siga en 0 el comprobante impreso
-- no está guardado y se avisa al iniciar y en el estado del controlador fiscal, hasta que se
-- guarde o un supervisor la dé por resuelta (Estado 2).
DROP TABLE IF EXISTS `ComprobantesFiscalesPendientes`;
CREATE TABLE `ComprobantesFiscalesPendientes` (
  `Id_Pendiente` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT NOT NULL DEFAULT 0,
  `Id_Sucursal` SMALLINT NOT NULL DEFAULT 0,
  `Id_PtoVta` SMALLINT NOT NULL DEFAULT 0,
  `NroPtoVta` VARCHAR(4) DEFAULT NULL,
  `TipoComprobante` SMALLINT NOT NULL DEFAULT 0,
  `NroComprobante` VARCHAR(20) NOT NULL DEFAULT '',
  `CAIE` VARCHAR(20) DEFAULT NULL,
  `FechaHora` DATETIME DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CodigoEmpresa` VARCHAR(10) DEFAULT NULL,
  `NombreEmpresa` VARCHAR(40) DEFAULT NULL,
  `NetoTotal` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `ImporteIVA` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Total` DECIMAL(20,9) NOT NULL DEFAULT 0,
  `Id_TmpComp` BIGINT NOT NULL DEFAULT 0,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED NOT NULL DEFAULT 0,
  `Id_Comprobante` INT DEFAULT NULL,
  `ResueltoPor` VARCHAR(20) DEFAULT NULL,
  `FechaResuelto` DATETIME DEFAULT NULL,
  PRIMARY KEY (`Id_Pendiente`),
  KEY `Inx2` (`Id_PtoVta`, `TipoComprobante`, `NroComprobante`),
  KEY `Inx3` (`Id_TmpComp`),
  KEY `Inx4` (`Estado`, `Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
