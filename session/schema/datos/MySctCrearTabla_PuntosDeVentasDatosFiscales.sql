-- Configuración de la impresora fiscal de cada punto de venta fiscal
DROP TABLE IF EXISTS `PuntosDeVentasDatosFiscales`;
CREATE TABLE `PuntosDeVentasDatosFiscales` (
  `Id_PtoVtaFiscal` SMALLINT NOT NULL AUTO_INCREMENT,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `Marca` VARCHAR(50) DEFAULT NULL,
  `Modelo` TINYINT DEFAULT 8,
  `Puerto` SMALLINT DEFAULT 3,
  `Baudios` SMALLINT DEFAULT 9600,
  `UsaCierreX` BOOLEAN DEFAULT TRUE,
  `UsaCierreZ` BOOLEAN DEFAULT TRUE,
  `ImporteMaxComp` DECIMAL(20,9) DEFAULT 0.00,
  `MuestraEstadoAlArraque` BOOLEAN DEFAULT FALSE,
  `AbreCajon1alFacturar` BOOLEAN DEFAULT FALSE,
  `AbreCajon2alFacturar` BOOLEAN DEFAULT FALSE,
  `DifCalculoFiscal` DECIMAL(20,9) DEFAULT 10.00,
  `ControlaEstadosPri` BOOLEAN DEFAULT TRUE,
  `ControlaEstadosSec` BOOLEAN DEFAULT TRUE,
  `TiempoDeEspera` SMALLINT DEFAULT NULL,
  `LargoDescripcionMax` SMALLINT DEFAULT 40,
  `UsaRemito` BOOLEAN DEFAULT FALSE,
  `UsaHojasSueltas` BOOLEAN DEFAULT FALSE,
  `IdImpFiscal` VARCHAR(100) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_PtoVtaFiscal`),
  KEY `Inx2` (`Id_PtoVta`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
