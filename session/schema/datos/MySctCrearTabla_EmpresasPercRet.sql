-- Percepciones y retenciones de una empresa por tributo y provincia (padrones)
DROP TABLE IF EXISTS `Empresas_PercRet`;
CREATE TABLE `Empresas_PercRet` (
  `Id_EmpresaPercRet` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CUIT` VARCHAR(50) DEFAULT NULL,
  `Id_TipoTributo` TINYINT DEFAULT NULL,
  `Id_Provincia` SMALLINT DEFAULT NULL,
  `FPublicacion` DATE DEFAULT NULL,
  `FDesde` DATE DEFAULT NULL,
  `FHasta` DATE DEFAULT NULL,
  `ClaseARBA` CHAR(1) DEFAULT NULL,
  `Alta_BajaARBA` CHAR(1) DEFAULT NULL,
  `CambioUltPerARBA` CHAR(1) DEFAULT NULL,
  `Percepcion` DECIMAL(10,3) DEFAULT NULL,
  `Retencion` DECIMAL(10,3) DEFAULT NULL,
  `GrupoPercepcionARBA` TINYINT UNSIGNED DEFAULT NULL,
  `GrupoRetencionARBA` TINYINT UNSIGNED DEFAULT NULL,
  `ModoSincro` BOOLEAN DEFAULT FALSE,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_EmpresaPercRet`),
  KEY `Inx2` (`Id_Empresa`, `Id_TipoTributo`, `Id_Provincia`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
