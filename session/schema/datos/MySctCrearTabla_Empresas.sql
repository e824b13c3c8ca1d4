-- Empresas (clientes, proveedores y demás clases), su índice corto y la copia de categorías
DROP TABLE IF EXISTS `Empresas`;
DROP TABLE IF EXISTS `EmpresasInx`;
DROP TABLE IF EXISTS `EmpCatBak`;
CREATE TABLE `Empresas` (
  `Id_Empresa` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT DEFAULT NULL,
  `Codigo` CHAR(10) DEFAULT NULL,
  `Nombre` VARCHAR(60) DEFAULT NULL,
  `Direccion` VARCHAR(60) DEFAULT NULL,
  `Expreso` VARCHAR(80) DEFAULT NULL,
  `CodigoProvincia` TINYINT DEFAULT 0,
  `Provincia` VARCHAR(20) DEFAULT NULL,
  `Localidad` VARCHAR(60) DEFAULT NULL,
  `Telefono` VARCHAR(20) DEFAULT NULL,
  `Telefono2` VARCHAR(20) DEFAULT NULL,
  `Telefono3` VARCHAR(20) DEFAULT NULL,
  `Telefono4` VARCHAR(20) DEFAULT NULL,
  `CodPostal` CHAR(10) DEFAULT NULL,
  `Contacto` VARCHAR(60) DEFAULT NULL,
  `Contacto2` VARCHAR(60) DEFAULT NULL,
  `Contacto3` VARCHAR(60) DEFAULT NULL,
  `Contacto4` VARCHAR(60) DEFAULT NULL,
  `PorcComisionVenta` DECIMAL(5,2) DEFAULT 0.00,
  `Recargo` DECIMAL(5,2) DEFAULT 0.00,
  `Lista` TINYINT UNSIGNED DEFAULT NULL,
  `Id_ListaEspecial` BIGINT DEFAULT NULL,
  `CodCondIVA` TINYINT UNSIGNED DEFAULT NULL,
  `Id_CondicionPago` SMALLINT DEFAULT NULL,
  `TipoDocumento` SMALLINT DEFAULT 80,
  `CUIT` VARCHAR(20) DEFAULT NULL,
  `Id_Cobrador` BIGINT DEFAULT NULL,
  `Cod_Cobrador` CHAR(10) DEFAULT NULL,
  `CodigoParaElCliente` VARCHAR(30) DEFAULT NULL,
  `Clase` VARCHAR(1) DEFAULT NULL,
  `Id_Categoria` SMALLINT DEFAULT NULL,
  `Descuento` VARCHAR(8) DEFAULT NULL,
  `CuentaCC` BOOLEAN DEFAULT TRUE,
  `Divisa` VARCHAR(1) DEFAULT 'P',
  `TipoPrecio` TINYINT UNSIGNED DEFAULT 2,
  `Id_Vendedor` BIGINT DEFAULT NULL,
  `CodigoVendedor` CHAR(10) DEFAULT NULL,
  `FechaCreacion` DATE DEFAULT NULL,
  `FechaUltimaOper` DATE DEFAULT NULL,
  `FechaCambioDatos` DATE DEFAULT NULL,
  `TieneMensaje` BOOL DEFAULT NULL,
  `ComisionCobrador` DECIMAL(5,2) DEFAULT 0.00,
  `Id_Garante` BIGINT DEFAULT NULL,
  `Cod_Garante` CHAR(10) DEFAULT NULL,
  `Interes` DECIMAL(20,9) DEFAULT NULL,
  `Rubro` VARCHAR(20) DEFAULT NULL,
  `LimiteCtaCte` DECIMAL(20,9) DEFAULT 0.00,
  `TIngBrutos` TINYINT DEFAULT 1,
  `NroIngBrutos` VARCHAR(15) DEFAULT NULL,
  `FAX` VARCHAR(15) DEFAULT NULL,
  `Horario` VARCHAR(30) DEFAULT NULL,
  `Id_Transporte` BIGINT DEFAULT NULL,
  `Cod_Transporte` CHAR(10) DEFAULT NULL,
  `SueldoTransporte` DECIMAL(20,9) DEFAULT NULL,
  `Observaciones` VARCHAR(40) DEFAULT NULL,
  `Actividad` VARCHAR(30) DEFAULT NULL,
  `CuentaBancaria` VARCHAR(30) DEFAULT NULL,
  `NombreFantasia` VARCHAR(40) DEFAULT NULL,
  `EMail` VARCHAR(120) DEFAULT NULL,
  `PaginaWeb` VARCHAR(40) DEFAULT NULL,
  `Id_Pais` SMALLINT NOT NULL DEFAULT 200,
  `Pais` VARCHAR(40) DEFAULT 'ARGENTINA',
  `Grupos` VARCHAR(20) DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Empresa`),
  KEY `Inx2` (`Id_Entidad`, `Id_Sucursal`, `Estado`),
  KEY `Inx4` (`Clase`, `Estado`, `Id_Sucursal`, `Id_Entidad`),
  KEY `Inx5` (`Codigo`, `Estado`, `Id_Sucursal`, `Id_Entidad`),
  KEY `Inx6` (`Nombre`, `Estado`, `Id_Sucursal`, `Id_Entidad`),
  KEY `Inx7` (`CUIT`, `Estado`, `Id_Sucursal`, `Id_Entidad`),
  KEY `Inx8` (`Provincia`, `Estado`, `Id_Sucursal`, `Id_Entidad`),
  KEY `Inx9` (`Id_Vendedor`, `Estado`, `Id_Sucursal`, `Id_Entidad`),
  KEY `Inx10` (`Id_Empresa`, `CuentaCC`, `Clase`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `EmpresasInx` (
  `Id_Emp` BIGINT DEFAULT NULL,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT DEFAULT NULL,
  `Clase` CHAR(1) DEFAULT NULL,
  `Codigo` CHAR(10) DEFAULT NULL,
  `Nombre` CHAR(30) DEFAULT NULL,
  `Estado` TINYINT DEFAULT 20,
  KEY `Inx1` (`Estado`, `Id_Sucursal`, `Id_Entidad`, `Clase`),
  KEY `Inx2` (`Id_Emp`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `EmpCatBak` (
  `Id_EmpCatBak` BIGINT NOT NULL AUTO_INCREMENT,
  `FechaHora` DATETIME DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Id_CatEmp` INT DEFAULT NULL,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_EmpCatBak`),
  KEY `Inx2` (`Id_Empresa`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- Disparadores y rutinas de estas tablas
-- Filas compañeras de cada empresa nueva: datos auxiliares, saldo por entidad activa e índice
-- corto para los selectores (nombre de más de 30 caracteres: 27 y "...").
DROP TRIGGER IF EXISTS TriggerInsertEmpAux;
DELIMITER $$
CREATE TRIGGER TriggerInsertEmpAux AFTER INSERT ON Empresas FOR EACH ROW
BEGIN
  INSERT INTO EmpresasAux (Id_Emp, CodEmp) VALUES (NEW.Id_Empresa, NEW.Codigo);
  INSERT INTO CCEmpreInxSaldos (Id_Emp, Id_Entidad, Clase)
  SELECT NEW.Id_Empresa, E.Id_Entidad, NEW.Clase FROM Entidades AS E WHERE E.Estado = 20;
  IF NEW.Codigo IS NOT NULL THEN
    INSERT INTO EmpresasInx (Id_Emp, Id_Entidad, Id_Sucursal, Clase, Codigo, Nombre)
    VALUES (NEW.Id_Empresa, NEW.Id_Entidad, NEW.Id_Sucursal, NEW.Clase, NEW.Codigo,
            IF(CHAR_LENGTH(NEW.Nombre) > 30, CONCAT(LEFT(NEW.Nombre, 27), '...'), NEW.Nombre));
  END IF;
END$$
DELIMITER ;
-- Mantiene al día la copia corta de la empresa en EmpresasInx.
DROP TRIGGER IF EXISTS TrgBeforeUpdateEmpresas;
DELIMITER $$
CREATE TRIGGER TrgBeforeUpdateEmpresas BEFORE UPDATE ON Empresas FOR EACH ROW
BEGIN
  UPDATE EmpresasInx
     SET Clase = NEW.Clase, Codigo = NEW.Codigo, Estado = NEW.Estado,
         Nombre = IF(CHAR_LENGTH(NEW.Nombre) > 30, CONCAT(LEFT(NEW.Nombre, 27), '...'), NEW.Nombre)
   WHERE Id_Emp = NEW.Id_Empresa;
END$$
DELIMITER ;
